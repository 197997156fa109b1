#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fern {

// The system clipboard's plain text, as the poll and the commands see it. One
// implementation per way of reaching it (X11 through Qt, Wayland data control).
class Clipboard {
public:
    virtual ~Clipboard() = default;

    // The clipboard's plain text; the empty text when it holds none.
    virtual std::string ClipboardText() = 0;
    // Whether what the clipboard holds is marked secret by the program that put
    // it there (a password manager's "x-kde-passwordManagerHint" of "secret").
    virtual bool ClipboardIsSecret() = 0;
    // Counts the changes the platform has reported, our own writes included;
    // nothing where it reports none, so that every poll has to look. Reading the
    // clipboard never changes it: only the poll decides what it has seen.
    virtual std::optional<uint64_t> ClipboardChangeCount() = 0;
    // Replaces the clipboard's contents by the plain text.
    virtual void SetClipboardText(const std::string &text) = 0;
};

} // namespace fern
