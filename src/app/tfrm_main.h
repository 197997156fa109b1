#pragma once

#include "app/app_settings.h"
#include "app/library_lists_cache.h"
#include "library/entry_table.h"
#include "monitor/history_ring.h"
#include "tray/menu_item.h"
#include "util/date_time.h"

#include <memory>
#include <string>

namespace fern {

class Desktop;

// The main object: owns every piece of the program's state and has one method per
// command and timer. The shell creates it once, ticks its timers and forwards the
// user's commands; everything it needs from the desktop goes through Desktop.
class TfrmMain {
public:
    explicit TfrmMain(Desktop &desktop, DateTimeFormats formats = DateTimeFormats());
    ~TfrmMain();
    TfrmMain(const TfrmMain &) = delete;
    TfrmMain &operator=(const TfrmMain &) = delete;

    // Start-up: reads the configuration and opens the library named by the first
    // parameter, or else the last one.
    void FormCreate(const StringList &parameters);
    // Shutdown: saves the library (auto-save on, file present), writes the configuration.
    void FormClose();

    // The two steps of shutdown, for a shell that reports each failure on its own:
    // the library is saved (auto-save on, file present), the configuration written.
    void SaveLibraryAtClose();
    void WriteConfigFile();
    // A second start handed its parameters over: each names a library to load.
    void sysUniqueOtherInstance(const StringList &parameters);

    // One clipboard poll (every 750 ms).
    void tmrClipTimer();

    // An ordinary balloon, shown only while ShowNotifiers is on.
    void ShowNotifier(const std::string &title, const std::string &message);
    // A balloon with the warning icon, always shown.
    void ShowAlertNotifier(const std::string &title, const std::string &message);
    void UpdateTrayHint(const std::string &fileName);

    // Replaces the table with the file's entries and makes it current. A missing
    // or unreadable file is reported and changes nothing; false then.
    bool LoadLibraryFile(const std::string &fileName);
    // Writes the table into the file and makes it current. Raises IoError.
    void SaveLibraryFile(const std::string &fileName);
    int FindFreeSlot() const;
    void ResetLibrary(const std::string &fileName);

    // Commands on the library as a whole, from the File and Recent menus.
    void actFileNewExecute();
    void actFileOpenExecute();
    void actFileSaveExecute();
    void actFileSaveAsExecute();
    void mnuRecentItemClick(const std::string &path);
    void actToolsClearRecentExecute();
    // Every AutoSaveInterval: saves the current library while AutoSave is on.
    void tmrAutoSaveTimer();

    // The tray menu for this opening (popMainPopup); the entry submenus are filled
    // when they are about to open.
    MenuItem popMainPopup();
    std::vector<MenuItem> FillEntrySubmenu(EntrySubmenu which) const;
    // The command of a chosen item. Exit belongs to the shell, which ends the program.
    void RunMenuCommand(const MenuItem &item);
    enum class MouseButton { Left, Middle, Right, Other };
    // A press on the tray icon: left adds the clipboard text, middle a new entry.
    void sysTrayMouseDown(MouseButton button);

    // Outgoing text: built-in tags and file inclusion, then the library's own tags.
    std::string ExpandMojoTags(const std::string &text);
    std::string ExpandCustomMojoTags(const std::string &text);
    // The library's auto change rules applied to a new clipboard text.
    std::string ApplyAutoChange(const std::string &text);
    // True when no entry in use holds the text (ignoring surrounding blanks and
    // line breaks and ASCII letter case).
    bool IsNewClipText(const std::string &text) const;

    AppSettings &Settings() { return m_settings; }
    ConfigLists &Lists() { return m_lists; }
    EntryTable &Entries() { return *m_entries; }
    HistoryRing &History() { return m_history; }
    std::string &LastClipText() { return m_lastClipText; }
    const DateTimeFormats &Formats() const { return m_formats; }
    Desktop &desktop() { return m_desktop; }

private:
    // Branches of an accepted clipboard change, each under its option.
    void CollectUrl(const std::string &text);
    void CatchKeywords(const std::string &text);

    void addRecentFile();
    std::string fileNameCaption() const;
    void setFileNameCaption(const std::string &caption);

    Desktop &m_desktop;
    DateTimeFormats m_formats;
    AppSettings m_settings;
    ConfigLists m_lists;
    std::string m_lastClipText;
    std::string m_fileNameCaption = "&Untitled";
    std::unique_ptr<EntryTable> m_entries;
    HistoryRing m_history;
    LibraryListsCache m_libraryLists;
};

} // namespace fern
