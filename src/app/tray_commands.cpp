// The main object's side of the tray menu: building it at each opening and
// running what is chosen from it or clicked on the icon.

#include "app/tfrm_main.h"
#include "dialogs/desktop.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "tray/tray_menu.h"

namespace fern {

// Gathers everything the tray menu shows at the moment it opens, so the entries, clipboard
// history, URL list, categories, recent files and clipboard text are read afresh for each opening
// rather than kept between openings.
MenuItem TfrmMain::popMainPopup() {
    StringList recent;
    {
        // The recent-files list lives in the configuration file only.
        const IniStore config(m_settings.ConfigFile);
        // The store exists only inside this block, so it is released before the rest of the menu
        // is gathered.
        ReadCountedList(config, "MRU", recent, "");
    }
    // The clipboard is read once here and handed on as text, so the menu shows what it held when
    // the menu opened.
    const std::string clipboard = m_desktop.ClipboardText();
    const TrayMenuSource source {m_document.Entries(),
                                 m_monitor.History(),
                                 m_lists.URLList,
                                 m_lists.Categories,
                                 recent,
                                 m_settings.LibraryFileName,
                                 m_notifier.FileNameCaption(),
                                 clipboard};
    // Building is left to BuildTrayMenu; this method only supplies the data it reads.
    return BuildTrayMenu(source);
}

// Fills one entry submenu when it is needed, from the current entries and categories; it only
// reads, hence const.
std::vector<MenuItem> TfrmMain::FillEntrySubmenu(EntrySubmenu which) const {
    return BuildEntrySubmenu(which, m_document.Entries(), m_lists.Categories);
}

// Maps a chosen menu item to the action of the same name. Items for a recent file or a URL pass
// the item's hint, items for an entry or a history item pass its tag, and plain commands take
// nothing from the item.
void TfrmMain::RunMenuCommand(const MenuItem &item) {
    switch (item.command) {
    case MenuCommand::FileNew:
        return actFileNewExecute();
    case MenuCommand::FileOpen:
        return actFileOpenExecute();
    case MenuCommand::FileSave:
        return actFileSaveExecute();
    case MenuCommand::FileSaveAs:
        return actFileSaveAsExecute();
    case MenuCommand::ToolsClearRecent:
        return actToolsClearRecentExecute();
    case MenuCommand::RecentItem:
        return mnuRecentItemClick(item.hint);
    case MenuCommand::ContentsAddCurrent:
        return actContentsAddCurrentExecute();
    case MenuCommand::ContentsAddNewEntry:
        return actContentsAddNewEntryExecute();
    case MenuCommand::ContentsImport:
        return actContentsImportExecute();
    case MenuCommand::EditItem:
        return mnuEditItemClick(item.tag);
    case MenuCommand::DeleteItem:
        return mnuDeleteItemClick(item.tag);
    case MenuCommand::CopyToItem:
        return mnuCopyToItemClick(item.tag);
    case MenuCommand::ExportToItem:
        return mnuExportToItemClick(item.tag);
    case MenuCommand::ExecuteItem:
        return mnuExecuteItemClick(item.tag);
    case MenuCommand::ContentsLastEntry:
        return actContentsLastEntryExecute();
    case MenuCommand::HistoryItem:
        return mnuHistoryItemClick(item.tag);
    case MenuCommand::ToolsClearHistory:
        return actToolsClearHistoryExecute();
    case MenuCommand::URLItem:
        return mnuURLItemClick(item.hint);
    case MenuCommand::URLLaunchItem:
        return mnuURLLaunchItemClick(item.hint);
    case MenuCommand::ToolsClearClipboard:
        return actToolsClearClipboardExecute();
    case MenuCommand::ToolsViewer:
        return actToolsViewerExecute();
    case MenuCommand::ToolsCategoryManager:
        return actToolsCategoryManagerExecute();
    case MenuCommand::ToolsKeywordEditor:
        return actToolsKeywordEditorExecute();
    case MenuCommand::URLManager:
        return actURLManagerExecute();
    case MenuCommand::ToolsSearch:
        return actToolsSearchExecute();
    case MenuCommand::ToolsMojo:
        return actToolsMojoExecute();
    case MenuCommand::ToolsAutoChange:
        return actToolsAutoChangeExecute();
    case MenuCommand::SettingsDialog:
        return actSettingsDialogExecute();
    case MenuCommand::HelpContents:
        return actHelpContentsExecute();
    case MenuCommand::HelpAbout:
        return actHelpAboutExecute();
    // Any command without a case here, such as Exit, does nothing in this method and is left to
    // the shell.
    default:
        // Exit is the shell's.
        break;
    }
}

// A left click runs the add-current command and a middle click the add-new-entry command, the same
// as their menu items; any other button is ignored.
void TfrmMain::sysTrayMouseDown(MouseButton button) {
    if (button == MouseButton::Left)
        actContentsAddCurrentExecute();
    else if (button == MouseButton::Middle)
        actContentsAddNewEntryExecute();
}

} // namespace fern
