#pragma once

#include "app/clipboard_commands.h"
#include "app/clipboard_monitor.h"
#include "app/command_line_commands.h"
#include "app/document_commands.h"
#include "app/entry_commands.h"
#include "app/history_keeper.h"
#include "app/library_document.h"
#include "app/mojo_expansion.h"
#include "app/notifier.h"
#include "app/picker_commands.h"
#include "app/program_launcher.h"
#include "app/tool_commands.h"
#include "library/app_settings.h"
#include "tray/menu_item.h"
#include "util/date_time.h"

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fern {

class Desktop;
class EntryRows;
class EntryTable;

// The main object: start-up and shutdown, the timers, the tray menu, and the
// table that hands each menu command to the part that runs it. The state lives
// in those parts; what the shell and tests may read of it they get through the
// read-only views at the end.
class TfrmMain {
public:
    explicit TfrmMain(Desktop &desktop, DateTimeFormats formats = DateTimeFormats());
    ~TfrmMain();
    TfrmMain(const TfrmMain &) = delete;
    TfrmMain &operator=(const TfrmMain &) = delete;

    // Start-up: reads the configuration and starts loading the library named by
    // the first parameter, or else the last one, on a thread of its own, so the
    // program is usable at once whatever the library's size. Until a tick takes
    // the library in, the entry submenus say "Loading…", the clipboard is not
    // polled (nothing is caught into a half-loaded table), and a command or a
    // request first waits for the rest of the load.
    void StartUp(const StringList &parameters);
    // Whether the start-up load is still to be taken in; the shell ticks often then.
    bool Loading() const { return m_document.LoadUnderWay(); }
    // Start-up in one step: StartUp, then the library taken in.
    void FormCreate(const StringList &parameters);
    // Shutdown: saves the library (auto-save on, file present), writes the
    // configuration and the kept history. Each step runs; the first failure is raised.
    void FormClose();
    // The steps of shutdown.
    void SaveLibraryAtClose();
    void WriteConfigFile();
    void WriteHistoryFile();
    // Exit: both steps, each tried; when one fails, the user is told why and asked
    // whether to end anyway. True when the program is to end.
    [[nodiscard]] bool actApplicationExitExecute();
    // The library file or its folder changed on disk (the shell watches both):
    // what another program did is taken in, in its turn.
    void LibraryFileChanged();
    // A second start handed its parameters over: each names a library to load.
    void sysUniqueOtherInstance(const StringList &parameters);

    // Timers: one clipboard poll (every 750 ms); the auto-save interval.
    void tmrClipTimer();
    // Whether the poll's ticks have work besides the clipboard: a save to take
    // in, commands that wait for their turn. Where the platform reports every
    // change of the clipboard, the shell ticks only while this holds.
    bool HasPendingWork() const {
        return Loading() || m_document.SaveUnderWay() || m_document.ReloadUnderWay()
            || m_document.DiskCheckDue() || !m_waiting.empty() || m_historyKeeper.HasPendingWork();
    }
    void tmrAutoSaveTimer();

    // The tray menu for this opening (popMainPopup); the entry submenus are filled
    // when they are about to open.
    MenuItem popMainPopup();
    std::vector<MenuItem> FillEntrySubmenu(EntrySubmenu which) const;
    // The command of a chosen item, in its turn (see Run). Exit belongs to the
    // shell, which ends the program.
    void RunMenuCommand(const MenuItem &item);
    // A command of the menu by itself: with the slot of an entry or history item,
    // or the file or address of a recent-file or URL item. It waits for its turn
    // when a command, a handover or a tick that lets the event loop run is under way.
    void Run(MenuCommand command);
    void Run(MenuCommand command, int slot);
    void Run(MenuCommand command, const std::string &hint);
    enum class MouseButton { Left, Middle, Right, Other };
    // A press on the tray icon: left adds the clipboard text, middle a new entry.
    void sysTrayMouseDown(MouseButton button);

    // Loads a library in its turn; false when the file could not be loaded.
    bool LoadLibraryFile(const std::string &fileName);
    // Writes the library into the file and makes it current, without the copy of
    // Save As: what the benchmarks measure.
    void SaveLibraryFile(const std::string &fileName);

    // A command from the command line, handed over by a second start. It runs at
    // once, even inside a dialog, and opens none; --menu and --add-current are
    // the shell's. The rows it lists are in the result.
    ScriptResult RunScriptCommand(const CommandRequest &request);
    // A request as it came over the channel: parsed and run (see ScriptCommands).
    ScriptCommands::Outcome HandleRequest(const StringList &parameters);

    // Read-only views of the state, for the shell and for tests.
    const AppSettings &Settings() const { return m_settings; }
    const ConfigLists &Lists() const { return m_lists; }
    const EntryTable &Entries() const { return m_document.Entries(); }
    const std::string &LibraryFileName() const { return m_document.FileName(); }
    const HistoryRing &History() const { return m_monitor.History(); }
    const std::string &LastClipText() const { return m_monitor.LastClipText(); }
    bool Modified() const { return m_document.Modified(); }

private:
    // Runs a command that may open dialogs; a handover or menu command arriving
    // meanwhile waits until it has ended, so no command meets another half-done.
    // What fails in the command is raised after the commands that waited for it
    // have run.
    void runCommand(std::function<void()> command);
    void runWaitingCommands();
    // Takes the start-up load in, waiting for it. One that fails is warned about
    // (posted from ticks) and the last library is loaded instead, else none.
    void takeInStartUp(bool post);
    // The start-up library is in, or none could be.
    void startUpEnded(bool loaded);
    // Runs the item's command at once, through the command table.
    void dispatch(const MenuItem &item);
    // The version of what the entry submenus show: the table and the categories.
    uint64_t entriesVersion() const;
    template<typename Part> Part &part();
    template<auto Method> void call(const MenuItem &item);

    Desktop &m_desktop;
    DateTimeFormats m_formats;
    AppSettings m_settings;
    ConfigLists m_lists;
    Notifier m_notifier;
    LibraryDocument m_document;
    MojoExpansion m_expansion;
    ClipboardMonitor m_monitor;
    HistoryKeeper m_historyKeeper;
    DocumentCommands m_documentCommands;
    ProgramLauncher m_launcher;
    EntryCommands m_entryCommands;
    ClipboardCommands m_clipboardCommands;
    ToolCommands m_toolCommands;
    PickerCommands m_pickerCommands;
    ScriptCommands m_scriptCommands;
    bool m_busy = false;
    // The last library, loaded at start-up when the one named cannot be.
    std::string m_startUpFallback;
    std::deque<std::function<void()>> m_waiting;
    // The rows every entry submenu of the current version is made from.
    mutable std::shared_ptr<const EntryRows> m_entryRows;
    mutable uint64_t m_entryRowsVersion = 0;
};

} // namespace fern
