/*
 * Picks the paste keystroke for a window class and runs the picker command. The command notes
 * which window has the keyboard, shows the picker over clipboard history and library entries, and
 * puts the chosen text on the clipboard. For a paste choice it then sends the keystroke to the
 * noted window. Its only state of its own is whether the no-paste notice has been shown.
 */
#include "app/picker_commands.h"

#include "app/clipboard_commands.h"
#include "app/clipboard_monitor.h"
#include "app/entry_commands.h"
#include "app/library_document.h"
#include "app/mojo_expansion.h"
#include "app/notifier.h"
#include "dialogs/desktop.h"
#include "dialogs/picker.h"
#include "library/app_settings.h"
#include "util/product.h"

namespace fern {
namespace {

// Window classes (either part of X11's "instance class") of terminals, which
// paste with Ctrl+Shift+V because Ctrl+V goes to the program running in them.
constexpr const char *kTerminals[] = {
    "xterm", "urxvt", "konsole", "gnome-terminal-server", "xfce4-terminal", "kitty",
    "Alacritty", "foot", "tilix", "terminator",
};

constexpr const char *kNoPaste
    = "The text is on the clipboard: paste it with Ctrl+V.\nThis desktop does not let "
      "fernNest type into other programs' windows.";

} // namespace

PasteKeystroke PasteKeystrokeFor(const std::string &windowClass, const std::string &userTerminals) {
    // Built-in terminal names come first, followed by the user's comma-separated names.
    StringList names(std::begin(kTerminals), std::end(kTerminals));
    StringList userNames;
    SplitText(userNames, userTerminals, ',');
    names.insert(names.end(), userNames.begin(), userNames.end());
    StringList parts;
    // Splitting at the space tests instance and class separately, so either word of "xterm XTerm"
    // may match a name.
    SplitText(parts, windowClass, ' ');
    for (const std::string &part : parts) {
        for (const std::string &name : names) {
            // User names are trimmed, so " kitty" from "foot, kitty" still matches, and a blank
            // item from a stray comma is skipped.
            if (!TrimView(name).empty() && SameText(part, TrimView(name)))
                return PasteKeystroke::CtrlShiftV;
        }
    }
    return PasteKeystroke::CtrlV;
}

PickerCommands::PickerCommands(const Parts &parts)
    : m_(parts) { }

void PickerCommands::actToolsPickerExecute() {
    // Before the picker takes the keyboard from it.
    const PasteTarget target = m_.desktop.KeyboardWindow();
    // The callbacks give the picker an entry's expanded text (empty when expansion yields none)
    // and let a delete in the picker remove the monitor's history slot directly.
    Picker picker(m_.monitor.History(), m_.document.Entries(),
                  {[this](int slot) { return m_.expansion.EntryText(slot).value_or(""); },
                   [this](int slot) { m_.monitor.RemoveHistorySlot(slot); }});
    m_.desktop.RunDialog(picker);
    const auto row = picker.ChosenRow();
    if (!row)
        return;
    // Keep turns the text of history slot row->slot into a new entry, and nothing goes to the
    // clipboard.
    if (picker.Chosen() == Picker::Choice::Keep) {
        m_.entryCommands.AddTextAsEntry(m_.monitor.History()[row->slot].Text.View().Text());
        return;
    }
    if (row->origin == Picker::Origin::Library) {
        if (!m_.entryCommands.PutEntryOnClipboard(row->slot))
            return;
    } else {
        m_.clipboardCommands.PutHistoryOnClipboard(row->slot);
    }
    if (picker.Chosen() != Picker::Choice::Paste)
        return;
    if (m_.desktop.CanPaste()) {
        m_.desktop.PasteInto(target, PasteKeystrokeFor(target.windowClass, m_.settings.Terminals));
    } else if (!m_toldNoPaste) {
        m_toldNoPaste = true;
        m_.notifier.ShowNotifier(kProductName, kNoPaste);
    }
}

} // namespace fern
