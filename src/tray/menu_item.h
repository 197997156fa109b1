#pragma once

// The tray menu as plain data: the core builds it, the shell renders it and hands
// the chosen item back.

#include "tray/menu_picture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

// What choosing an item does: one of the main object's actions, or the handler of
// a dynamic item, which reads the item's tag or hint.
enum class MenuCommand {
    None,
    FileNew,
    FileOpen,
    FileSave,
    FileSaveAs,
    ApplicationExit,
    ToolsClearRecent,
    ToolsViewer,
    ToolsClearClipboard,
    ToolsSearch,
    ToolsPicker,
    ToolsKeywordEditor,
    URLManager,
    ToolsMojo,
    ToolsAutoChange,
    ToolsCategoryManager,
    SettingsDialog,
    HelpContents,
    HelpAbout,
    ToolsClearHistory,
    ContentsLastEntry,
    ContentsAddCurrent,
    ContentsAddNewEntry,
    ContentsImport,
    RecentItem,
    HistoryItem,
    URLItem,
    URLLaunchItem,
    EditItem,
    DeleteItem,
    CopyToItem,
    ExportToItem,
    ExecuteItem,
};

// The five submenus that each list every entry; built when they are opened.
enum class EntrySubmenu { None, Edit, Delete, CopyTo, ExportTo, Execute };

class EntryRun;

struct MenuItem {
    std::string name; // the component's name where it has one ("mnuRecent")
    std::string caption; // "&" marks the access key; "-" makes a separator
    std::string hint; // payload: a file, a GUID, a category, a URL
    int tag = 0; // payload: an entry or history slot
    MenuPicture picture = MenuPicture::None;
    std::string shortcut;
    bool enabled = true;
    bool isDefault = false; // drawn in bold
    MenuCommand command = MenuCommand::None;
    EntrySubmenu entries = EntrySubmenu::None; // children come from FillEntrySubmenu
    // For an entry submenu: its children as built for this version of the table
    // and the categories stay good while the version holds.
    uint64_t entriesVersion = 0;
    bool submenu = false; // a submenu even without children (an empty category)
    std::vector<MenuItem> children;
    // Stands for a run of entry items, made as they are shown (see EntryRun).
    std::shared_ptr<const EntryRun> run;

    bool IsSeparator() const { return caption == "-"; }
    bool IsSubmenu() const { return submenu || !children.empty() || entries != EntrySubmenu::None; }
};

// An action of the main object as the menu shows it.
struct MenuAction {
    MenuCommand command;
    const char *name;
    const char *caption;
    MenuPicture picture;
    const char *shortcut;
};
const MenuAction &ActionOf(MenuCommand command);
// An item bound to the action: its caption, picture, shortcut and command.
MenuItem ActionItem(MenuCommand command);
MenuItem Separator();
// A text the user wrote (a title, a file name, an address) as a caption: every
// "&" doubled, so none of them becomes an access key.
std::string MenuText(std::string_view text);

} // namespace fern
