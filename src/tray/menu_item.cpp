#include "tray/menu_item.h"

#include <stdexcept>

namespace fern {
namespace {

const MenuAction kActions[] = {
    {MenuCommand::FileNew, "actFileNew", "&New", 3, "Ctrl+N"},
    {MenuCommand::FileOpen, "actFileOpen", "&Open", 4, "Ctrl+O"},
    {MenuCommand::FileSave, "actFileSave", "&Save", 5, "Ctrl+S"},
    {MenuCommand::FileSaveAs, "actFileSaveAs", "Save &As...", 6, "F12"},
    {MenuCommand::ApplicationExit, "actApplicationExit", "E&xit", 0, "Alt+F4"},
    {MenuCommand::ToolsClearRecent, "actToolsClearRecent", "Clear &Recent Items", 22, ""},
    {MenuCommand::ToolsViewer, "actToolsViewer", "&Viewer", 21, "F10"},
    {MenuCommand::ToolsClearClipboard, "actToolsClearClipboard", "Clear Clipboard Te&xt", 22, ""},
    {MenuCommand::ToolsSearch, "actToolsSearch", "S&earch Entries", 34, "Ctrl+F"},
    {MenuCommand::ToolsKeywordEditor, "actToolsKeywordEditor", "&Keyword Editor", 23, "Ctrl+E"},
    {MenuCommand::URLManager, "actURLManager", "URL &Manager", 25, ""},
    {MenuCommand::ToolsMojo, "actToolsMojo", "&Mojo Tag Editor", 30, ""},
    {MenuCommand::ToolsAutoChange, "actToolsAutoChange", "Auto Chan&ge Manager", 31, ""},
    {MenuCommand::ToolsCategoryManager, "actToolsCategoryManager", "Category Manager", 33, ""},
    {MenuCommand::SettingsDialog, "actSettingsDialog", "&Settings", 1, "F11"},
    {MenuCommand::HelpContents, "actHelpContents", "&Contents", 29, "F1"},
    {MenuCommand::HelpAbout, "actHelpAbout", "Abou&t", 20, "Ctrl+F1"},
    {MenuCommand::ToolsClearHistory, "actToolsClearHistory", "Clear &History", 22, ""},
    {MenuCommand::ContentsLastEntry, "actContentsLastEntry", "&Last History Entry", 15, ""},
    {MenuCommand::ContentsAddCurrent, "actContentsAddCurrent", "&Add from Current", 11, "Ctrl+A"},
    {MenuCommand::ContentsAddNewEntry, "actContentsAddNewEntry", "Add New &Entry", 2,
     "Ctrl+Shift+A"},
    {MenuCommand::ContentsImport, "actContentsImport", "Add fr&om File", 8, "Ctrl+I"},
};

} // namespace

const MenuAction &ActionOf(MenuCommand command) {
    for (const MenuAction &action : kActions) {
        if (action.command == command)
            return action;
    }
    throw std::invalid_argument("no action for this command");
}

MenuItem ActionItem(MenuCommand command) {
    const MenuAction &action = ActionOf(command);
    MenuItem item;
    item.name = action.name;
    item.caption = action.caption;
    item.picture = action.picture;
    item.shortcut = action.shortcut;
    item.command = command;
    return item;
}

MenuItem Separator() {
    MenuItem item;
    item.caption = "-";
    return item;
}

} // namespace fern
