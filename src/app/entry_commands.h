#pragma once

#include <string>

namespace fern {

class ClipboardMonitor;
class DateTimeFormats;
class Desktop;
class EntryEditor;
class LibraryDocument;
class MojoExpansion;
class Notifier;
class ProgramLauncher;
struct AppSettings;
struct ConfigLists;

// The commands that create, change, remove and use entries: the three Add
// commands and the five that the tray menu offers for every entry.
class EntryCommands {
public:
    struct Parts {
        Desktop &desktop;
        const DateTimeFormats &formats;
        AppSettings &settings;
        ConfigLists &lists;
        LibraryDocument &document;
        Notifier &notifier;
        MojoExpansion &expansion;
        ClipboardMonitor &monitor;
        ProgramLauncher &launcher;
    };
    explicit EntryCommands(const Parts &parts);

    void actContentsAddCurrentExecute();
    void actContentsAddNewEntryExecute();
    void actContentsImportExecute();
    void mnuEditItemClick(int slot);
    void mnuDeleteItemClick(int slot);
    void mnuCopyToItemClick(int slot);
    void mnuExportToItemClick(int slot);
    void mnuExecuteItemClick(int slot);

    // What Copy To does without its balloon: the entry's text, tags expanded, on
    // the clipboard and not recorded. False for a slot without an entry.
    bool PutEntryOnClipboard(int slot);
    // Add from Current with a text of the caller's: the editor opens with it and
    // a title made from it.
    void AddTextAsEntry(const std::string &text);

private:
    // Shows the editor and keeps its word-wrap choice; true on OK.
    bool runEditor(EntryEditor &editor);
    // The slot taken before the editor opened, or another free one when the
    // clipboard poll filled it meanwhile; -1 (after a warning) when none is left.
    int stillFree(int slot, const char *warning);
    bool inUse(int slot) const;

    Parts m_;
};

} // namespace fern
