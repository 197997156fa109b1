#pragma once

// What the tray menu shows at one opening (popMainPopup): the fixed skeleton and
// the parts rebuilt from the program's state every time. The five entry submenus
// are only marked at first; their items are made when one is about to open, so a
// library of 100,000 entries does not cost 500,000 items at every opening.

#include "tray/menu_item.h"
#include "util/text.h"

#include <memory>
#include <string>

namespace fern {

class EntryRows;
class EntryTable;
class HistoryRing;

struct TrayMenuSource {
    const EntryTable &entries;
    const HistoryRing &history;
    const StringList &urls;
    const StringList &categories;
    const StringList &recentFiles; // the configuration's "MRU", read afresh
    const std::string &libraryFileName; // the current library, named in the first item
    const std::string &clipboardText; // its history slot is drawn in bold
    uint64_t entriesVersion = 0; // the table's and the categories' version
    // The library is still being read: each entry submenu only says so.
    bool loading = false;
};

MenuItem BuildTrayMenu(const TrayMenuSource &source);

// mnuFilename's caption: the library's file name without its folder, or
// "Untitled" when there is none.
std::string FileNameCaption(const std::string &libraryFileName);

// The items of one entry submenu: a submenu per category first, then every entry
// in slot order, inside its category's submenu or after them all. The entries
// come as runs (MenuItem::run) over the rows, which must be of this table.
std::vector<MenuItem> BuildEntrySubmenu(EntrySubmenu which,
                                        const std::shared_ptr<const EntryRows> &rows,
                                        const EntryTable &entries);

} // namespace fern
