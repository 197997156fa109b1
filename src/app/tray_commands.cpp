// The main object's side of the tray menu: building it at each opening and
// running what is chosen from it or clicked on the icon.

#include "app/tfrm_main.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "tray/tray_menu.h"
#include "util/desktop.h"

namespace fern {

MenuItem TfrmMain::popMainPopup() {
    StringList recent;
    {
        // The recent-files list lives in the configuration file only.
        const IniStore config(m_settings.ConfigFile);
        ReadCountedList(config, "MRU", recent, "");
    }
    const std::string clipboard = m_desktop.ClipboardText();
    const TrayMenuSource source {m_document.Entries(),
                                 m_monitor.History(),
                                 m_lists.URLList,
                                 m_lists.Categories,
                                 recent,
                                 m_settings.LibraryFileName,
                                 m_notifier.FileNameCaption(),
                                 clipboard};
    return BuildTrayMenu(source);
}

std::vector<MenuItem> TfrmMain::FillEntrySubmenu(EntrySubmenu which) const {
    return BuildEntrySubmenu(which, m_document.Entries(), m_lists.Categories);
}

void TfrmMain::RunMenuCommand(const MenuItem &item) {
    switch (item.command) {
    case MenuCommand::FileNew:
        actFileNewExecute();
        break;
    case MenuCommand::FileOpen:
        actFileOpenExecute();
        break;
    case MenuCommand::FileSave:
        actFileSaveExecute();
        break;
    case MenuCommand::FileSaveAs:
        actFileSaveAsExecute();
        break;
    case MenuCommand::ToolsClearRecent:
        actToolsClearRecentExecute();
        break;
    case MenuCommand::RecentItem:
        mnuRecentItemClick(item.hint);
        break;
    default:
        // The entry, history and URL commands and the tool dialogs are not part of
        // the program yet; their items are in place and do nothing.
        break;
    }
}

void TfrmMain::sysTrayMouseDown(MouseButton button) {
    // Add from Current (left) and Add New Entry (middle) come with the entry
    // commands; any other button does nothing here.
    (void)button;
}

} // namespace fern
