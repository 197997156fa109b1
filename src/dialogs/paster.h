#pragma once

#include <cstdint>
#include <string>

namespace fern {

// A window of another program, as the platform names it (an X11 window id; 0 for
// none), with its class ("xterm", "firefox"), which decides the paste keystroke.
struct PasteTarget {
    uint64_t window = 0;
    std::string windowClass;
};

enum class PasteKeystroke { CtrlV, CtrlShiftV };

// Typing the paste keystroke into the window the user was typing in, so a text
// chosen in the picker lands where the caret was.
class Paster {
public:
    virtual ~Paster() = default;

    // The window that has the keyboard now, before the picker takes it.
    virtual PasteTarget KeyboardWindow() = 0;
    // Whether this session lets a program type into another's window (X11 with
    // the XTest extension); where it does not, pasting is up to the user.
    virtual bool CanPaste() = 0;
    // Gives the window the keyboard back and types the keystroke into it once
    // it has it and the user has let go of the keys. Returns at once.
    virtual void PasteInto(const PasteTarget &target, PasteKeystroke keystroke) = 0;
};

} // namespace fern
