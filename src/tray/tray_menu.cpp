/*
 * Builds the whole tray menu as MenuItem data from one TrayMenuSource. BuildTrayMenu lays out the
 * top level in a fixed order. It fills the recent, history and URL submenus at once. The five
 * entry submenus get only their kind and entriesVersion, and their children come later from
 * BuildEntrySubmenu, over rows shared by all five. BuildEntrySubmenu makes one category submenu
 * per listed category holding a single run item, then a run of the remaining entries directly
 * below them; for Execute it also works out which entries can be chosen.
 */
#include "tray/tray_menu.h"

#include "tray/entry_rows.h"

#include "library/entry_table.h"
#include "monitor/history_ring.h"
#include "util/paths.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <unordered_map>

namespace fern {
namespace {

// Sets no submenu flag: the item counts as a submenu only through children or an entries kind
// given later.
MenuItem submenu(const char *name, const char *caption, MenuPicture picture) {
    MenuItem item;
    item.name = name;
    item.caption = caption;
    item.picture = picture;
    return item;
}

MenuItem recentMenu(const TrayMenuSource &source) {
    MenuItem menu = submenu("mnuRecent", "&Recent", MenuPicture::Recent);
    // Clear Recent and its separator appear only with files to list, so an empty list leaves no
    // children and the submenu disabled.
    if (!source.recentFiles.empty()) {
        menu.children.push_back(ActionItem(MenuCommand::ToolsClearRecent));
        menu.children.push_back(Separator());
    }
    for (const std::string &path : source.recentFiles) {
        MenuItem item;
        item.caption = MenuText(ExtractFileName(path));
        item.hint = path;
        item.picture = MenuPicture::Recent;
        item.command = MenuCommand::RecentItem;
        // The open library is bold and cannot be chosen.
        item.isDefault = path == source.libraryFileName;
        item.enabled = !item.isDefault;
        menu.children.push_back(std::move(item));
    }
    menu.enabled = !menu.children.empty();
    return menu;
}

MenuItem historyMenu(const TrayMenuSource &source) {
    MenuItem menu = submenu("mnuHistory", "&History", MenuPicture::History);
    menu.children.push_back(ActionItem(MenuCommand::ToolsClearHistory));
    menu.children.push_back(Separator());
    // Copied elsewhere, the text may carry another line break than the history's.
    const std::string clipboard = Trimmed(WithPlatformLineBreaks(source.clipboardText));
    for (int slot = 0; slot < HistoryRing::kSlotCount; ++slot) {
        const HistoryItem &history = source.history[slot];
        // Blank labels are skipped; tag keeps the ring slot, so tags may have gaps.
        if (TrimView(history.Label).empty())
            continue;
        MenuItem item;
        item.caption = MenuText(history.Label);
        item.tag = slot;
        item.picture = MenuPicture::HistoryItem;
        item.command = MenuCommand::HistoryItem;
        item.isDefault = TrimView(history.Text.View().Text()) == clipboard;
        menu.children.push_back(std::move(item));
    }
    // More than 2 because Clear History and its separator are always there.
    menu.enabled = menu.children.size() > 2;
    return menu;
}

MenuItem urlMenu(const TrayMenuSource &source, const char *name, const char *caption,
                 MenuPicture picture, MenuPicture itemPicture, MenuCommand command) {
    MenuItem menu = submenu(name, caption, picture);
    for (const std::string &url : source.urls) {
        MenuItem item;
        item.caption = MenuText(url);
        item.hint = url;
        item.picture = itemPicture;
        item.command = command;
        menu.children.push_back(std::move(item));
    }
    menu.enabled = !menu.children.empty();
    return menu;
}

MenuItem entryMenu(const char *name, const char *caption, MenuPicture picture, EntrySubmenu which,
                   const TrayMenuSource &source, bool hasChildren) {
    MenuItem menu = submenu(name, caption, picture);
    // While loading, a disabled placeholder child takes the place of the entry kind, so nothing is
    // built from the table yet.
    if (source.loading) {
        MenuItem loading;
        loading.caption = "Loading\u2026";
        loading.enabled = false;
        menu.children.push_back(std::move(loading));
        return menu;
    }
    // With entries set the item is a submenu even with no children; entriesVersion lets the
    // children built later be reused while it holds.
    menu.entries = which;
    menu.entriesVersion = source.entriesVersion;
    menu.enabled = hasChildren;
    return menu;
}

bool anyEntry(const EntryTable &entries) {
    for (int i = 0; i < EntryTable::kSlotCount; ++i) {
        if (entries[i].InUse())
            return true;
    }
    return false;
}

// Whether the text names an existing file or folder. A text that cannot be a
// file name (several lines, a path or a name too long) is answered without
// asking the disk: a large library has many of them.
bool namesSomething(std::string_view text) {
    constexpr size_t kPathMax = 4096;
    constexpr size_t kNameMax = 255;
    // Empty texts and paths of 4096 bytes or more are rejected before any component is measured.
    if (text.empty() || text.size() >= kPathMax)
        return false;
    for (const char c : {'\n', '\r', '\0'}) {
        if (text.find(c) != std::string_view::npos)
            return false;
    }
    // Splits on '/': "/usr/bin" gives components "", "usr" and "bin"; any component longer than
    // 255 bytes rejects the text.
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('/', start), text.size());
        if (end - start > kNameMax)
            return false;
        start = end + 1;
    }
    std::error_code error;
    // The error_code overload throws nothing; a failed check counts as not existing.
    return std::filesystem::exists(std::filesystem::path(std::string(text)), error);
}

} // namespace

std::vector<MenuItem> BuildEntrySubmenu(EntrySubmenu which,
                                        const std::shared_ptr<const EntryRows> &rows,
                                        const EntryTable &entries) {
    const auto run = [&](const EntryRows::Group &group) {
        std::vector<bool> enabled;
        // Other submenus get an empty vector, which EntryRun reads as every item enabled.
        if (which == EntrySubmenu::Execute) {
            // Whether an entry can be run is known only here, from its text.
            enabled.reserve(group.count);
            for (uint32_t row = group.first; row < group.first + group.count; ++row) {
                const ClipEntry &entry = entries[rows->Slot(row)];
                // An entry can be executed when its title holds '@' or its trimmed joined text
                // names an existing file or folder; this checks the disk once per entry each time
                // the submenu is built.
                enabled.push_back(entry.Title().find('@') != std::string_view::npos
                                  || namesSomething(TrimView(entry.Clip().Joined())));
            }
        }
        MenuItem item;
        item.run = std::make_shared<const EntryRun>(rows, group, which, std::move(enabled));
        return item;
    };
    std::vector<MenuItem> children;
    for (const EntryRows::Group &group : rows->Groups()) {
        MenuItem item;
        item.caption = MenuText(group.category);
        item.hint = group.category;
        item.picture = MenuPicture::Category;
        item.submenu = true;
        // A category without entries still shows as a disabled, empty submenu.
        item.enabled = group.count > 0;
        if (group.count > 0)
            item.children.push_back(run(group));
        children.push_back(std::move(item));
    }
    // The remaining entries follow the category submenus directly, not inside a submenu of their
    // own.
    if (rows->Rest().count > 0)
        children.push_back(run(rows->Rest()));
    return children;
}

std::string FileNameCaption(const std::string &libraryFileName) {
    return libraryFileName.empty() ? "Untitled" : MenuText(FileNamePart(libraryFileName));
}

MenuItem BuildTrayMenu(const TrayMenuSource &source) {
    MenuItem root;
    root.name = "popMain";

    MenuItem fileName;
    fileName.name = "mnuFilename";
    fileName.caption = FileNameCaption(source.libraryFileName);
    fileName.enabled = false;
    root.children.push_back(std::move(fileName));
    root.children.push_back(Separator());

    MenuItem file = submenu("", "&File", MenuPicture::FileMenu);
    file.children = {ActionItem(MenuCommand::FileNew),
                     Separator(),
                     ActionItem(MenuCommand::FileOpen),
                     Separator(),
                     ActionItem(MenuCommand::FileSave),
                     ActionItem(MenuCommand::FileSaveAs),
                     Separator(),
                     ActionItem(MenuCommand::ApplicationExit)};
    root.children.push_back(std::move(file));
    root.children.push_back(recentMenu(source));
    root.children.push_back(Separator());

    MenuItem tools = submenu("", "&Tools", MenuPicture::Tools);
    tools.children = {ActionItem(MenuCommand::ToolsViewer),
                      ActionItem(MenuCommand::ToolsClearClipboard),
                      Separator(),
                      ActionItem(MenuCommand::ToolsSearch),
                      ActionItem(MenuCommand::ToolsPicker),
                      Separator(),
                      ActionItem(MenuCommand::ToolsKeywordEditor),
                      ActionItem(MenuCommand::URLManager),
                      ActionItem(MenuCommand::ToolsMojo),
                      ActionItem(MenuCommand::ToolsAutoChange),
                      ActionItem(MenuCommand::ToolsCategoryManager),
                      Separator(),
                      ActionItem(MenuCommand::SettingsDialog),
                      Separator(),
                      ActionItem(MenuCommand::HelpContents),
                      ActionItem(MenuCommand::HelpAbout)};
    root.children.push_back(std::move(tools));
    root.children.push_back(Separator());

    root.children.push_back(urlMenu(source, "mnuURL", "URL L&ist", MenuPicture::URLList,
                                    MenuPicture::URLItem, MenuCommand::URLItem));
    root.children.push_back(urlMenu(source, "mnuURLLaunch", "Launch U&RL", MenuPicture::LaunchURL,
                                    MenuPicture::LaunchURL, MenuCommand::URLLaunchItem));
    root.children.push_back(Separator());

    root.children.push_back(historyMenu(source));
    MenuItem lastEntry = ActionItem(MenuCommand::ContentsLastEntry);
    // Enabled only when the previous history text is not blank.
    lastEntry.enabled = !TrimView(source.history.PreviousHistoryText()).empty();
    root.children.push_back(std::move(lastEntry));
    root.children.push_back(Separator());

    root.children.push_back(ActionItem(MenuCommand::ContentsAddCurrent));
    MenuItem addNew = ActionItem(MenuCommand::ContentsAddNewEntry);
    addNew.caption = "Ad&d New Entry"; // its own caption, not the action's
    root.children.push_back(std::move(addNew));
    root.children.push_back(ActionItem(MenuCommand::ContentsImport));
    root.children.push_back(Separator());

    // Shared by all five entry submenus: any category, even one without entries, is enough to
    // enable them.
    const bool hasChildren = !source.categories.empty() || anyEntry(source.entries);
    static const struct {
        const char *name, *caption;
        MenuPicture picture;
        EntrySubmenu which;
    } kEntryMenus[] = {
        {"mnuEdit", "&Edit", MenuPicture::Edit, EntrySubmenu::Edit},
        {"mnuDelete", "&Delete", MenuPicture::Delete, EntrySubmenu::Delete},
        {"mnuCopyTo", "&Copy to...", MenuPicture::CopyTo, EntrySubmenu::CopyTo},
        {"mnuExportTo", "E&xport To...", MenuPicture::ExportTo, EntrySubmenu::ExportTo},
        {"mnuExecute", "Exec&ute", MenuPicture::Execute, EntrySubmenu::Execute},
    };
    // Added in the table's order: Edit, Delete, Copy To, Export To, Execute.
    for (const auto &row : kEntryMenus)
        root.children.push_back(
            entryMenu(row.name, row.caption, row.picture, row.which, source, hasChildren));
    root.children.push_back(Separator());
    // Exit appears both in the File submenu and at the end, bound to the same command.
    root.children.push_back(ActionItem(MenuCommand::ApplicationExit));
    return root;
}

} // namespace fern
