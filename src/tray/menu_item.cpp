/*
 * Keeps the table of the main object's actions and builds menu items from it. ActionOf searches
 * kActions in order and throws invalid_argument for a command with no row, which includes None and
 * every dynamic item command from RecentItem on. ActionItem copies the action's name, caption,
 * picture and shortcut into a new item. Separator and MenuText make captions in the form the
 * renderer reads: "-" for a separator, and a doubled "&" for a literal ampersand.
 */
#include "tray/menu_item.h"

#include <stdexcept>

namespace fern {
namespace {

// One row per action command; ActionOf returns the first row that matches, so row order does not
// change any lookup.
const MenuAction kActions[] = {
    {MenuCommand::FileNew, "actFileNew", "&New", MenuPicture::New, "Ctrl+N"},
    {MenuCommand::FileOpen, "actFileOpen", "&Open", MenuPicture::Open, "Ctrl+O"},
    {MenuCommand::FileSave, "actFileSave", "&Save", MenuPicture::Save, "Ctrl+S"},
    {MenuCommand::FileSaveAs, "actFileSaveAs", "Save &As...", MenuPicture::SaveAs, "F12"},
    {MenuCommand::ApplicationExit, "actApplicationExit", "E&xit", MenuPicture::Exit, "Alt+F4"},
    {MenuCommand::ToolsClearRecent, "actToolsClearRecent", "Clear &Recent Items",
     MenuPicture::ClearRecent, ""},
    {MenuCommand::ToolsViewer, "actToolsViewer", "&Viewer", MenuPicture::Viewer, "F10"},
    {MenuCommand::ToolsClearClipboard, "actToolsClearClipboard", "Clear Clipboard Te&xt",
     MenuPicture::ClearClipboard, ""},
    {MenuCommand::ToolsSearch, "actToolsSearch", "S&earch Entries", MenuPicture::Search, "Ctrl+F"},
    {MenuCommand::ToolsPicker, "actToolsPicker", "&Pick and Paste...", MenuPicture::Picker, ""},
    {MenuCommand::ToolsKeywordEditor, "actToolsKeywordEditor", "&Keyword Editor",
     MenuPicture::KeywordEditor, "Ctrl+E"},
    {MenuCommand::URLManager, "actURLManager", "URL &Manager", MenuPicture::URLManager, ""},
    {MenuCommand::ToolsMojo, "actToolsMojo", "&Mojo Tag Editor", MenuPicture::MojoTag, ""},
    {MenuCommand::ToolsAutoChange, "actToolsAutoChange", "Auto Chan&ge Manager",
     MenuPicture::AutoChange, ""},
    {MenuCommand::ToolsCategoryManager, "actToolsCategoryManager", "Category Manager",
     MenuPicture::Category, ""},
    {MenuCommand::SettingsDialog, "actSettingsDialog", "&Settings", MenuPicture::Settings, "F11"},
    {MenuCommand::HelpContents, "actHelpContents", "&Contents", MenuPicture::HelpContents, "F1"},
    {MenuCommand::HelpAbout, "actHelpAbout", "Abou&t", MenuPicture::About, "Ctrl+F1"},
    {MenuCommand::ToolsClearHistory, "actToolsClearHistory", "Clear &History",
     MenuPicture::ClearHistory, ""},
    {MenuCommand::ContentsLastEntry, "actContentsLastEntry", "&Last History Entry",
     MenuPicture::LastHistoryEntry, ""},
    {MenuCommand::ContentsAddCurrent, "actContentsAddCurrent", "&Add from Current",
     MenuPicture::AddFromCurrent, "Ctrl+A"},
    {MenuCommand::ContentsAddNewEntry, "actContentsAddNewEntry", "Add New &Entry",
     MenuPicture::AddNewEntry, "Ctrl+Shift+A"},
    {MenuCommand::ContentsImport, "actContentsImport", "Add fr&om File", MenuPicture::AddFromFile,
     "Ctrl+I"},
};

} // namespace

const MenuAction &ActionOf(MenuCommand command) {
    for (const MenuAction &action : kActions) {
        if (action.command == command)
            return action;
    }
    // Reached for None and for dynamic commands such as HistoryItem or EditItem, which have no
    // row.
    throw std::invalid_argument("no action for this command");
}

MenuItem ActionItem(MenuCommand command) {
    const MenuAction &action = ActionOf(command);
    MenuItem item;
    item.name = action.name;
    item.caption = action.caption;
    item.picture = action.picture;
    // An empty shortcut string means the item shows no shortcut key.
    item.shortcut = action.shortcut;
    item.command = command;
    return item;
}

MenuItem Separator() {
    MenuItem item;
    // This caption alone is what IsSeparator tests.
    item.caption = "-";
    return item;
}

// Each "&" is written twice: "Tom & Jerry" becomes "Tom && Jerry".
std::string MenuText(std::string_view text) {
    std::string caption;
    caption.reserve(text.size());
    for (const char c : text) {
        if (c == '&')
            caption += '&';
        caption += c;
    }
    return caption;
}

} // namespace fern
