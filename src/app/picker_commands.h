#pragma once

#include "dialogs/paster.h"
#include "util/text.h"

#include <string>

namespace fern {

class ClipboardCommands;
class ClipboardMonitor;
class Desktop;
class EntryCommands;
class LibraryDocument;
class MojoExpansion;
class Notifier;
struct AppSettings;

// The keystroke that pastes into a window of this class: Ctrl+Shift+V for the
// terminals the program knows and those the user named, Ctrl+V for the rest.
// The class is "instance class" as X11 gives it; either part may match.
PasteKeystroke PasteKeystrokeFor(const std::string &windowClass, const std::string &userTerminals);

// The picker: choose a history text or an entry from the keyboard and paste it
// where the caret was.
class PickerCommands {
public:
    struct Parts {
        Desktop &desktop;
        const AppSettings &settings;
        LibraryDocument &document;
        ClipboardMonitor &monitor;
        MojoExpansion &expansion;
        Notifier &notifier;
        EntryCommands &entryCommands;
        ClipboardCommands &clipboardCommands;
    };
    explicit PickerCommands(const Parts &parts);

    void actToolsPickerExecute();

private:
    Parts m_;
    // Where pasting cannot work, the user hears of it once.
    bool m_toldNoPaste = false;
};

} // namespace fern
