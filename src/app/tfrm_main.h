#pragma once

#include "app/clipboard_commands.h"
#include "app/clipboard_monitor.h"
#include "app/document_commands.h"
#include "app/entry_commands.h"
#include "app/library_document.h"
#include "app/mojo_expansion.h"
#include "app/notifier.h"
#include "app/program_launcher.h"
#include "app/script_commands.h"
#include "app/tool_commands.h"
#include "library/app_settings.h"
#include "tray/menu_item.h"
#include "util/date_time.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace fern {

class Desktop;
class EntryTable;

// The main object as the shell sees it: one method per command, timer and
// handler of the product, each handing the work to the part that owns it. The
// state lives in those parts; what the shell and tests may read of it they get
// through the read-only views at the end.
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
    // The two steps of shutdown.
    void SaveLibraryAtClose();
    void WriteConfigFile();
    // Exit: both steps, each tried; when one fails, the user is told why and asked
    // whether to end anyway. True when the program is to end.
    [[nodiscard]] bool actApplicationExitExecute();
    // A second start handed its parameters over: each names a library to load.
    void sysUniqueOtherInstance(const StringList &parameters);

    // Timers: one clipboard poll (every 750 ms); the auto-save interval.
    void tmrClipTimer();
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

    // The library as a whole.
    bool LoadLibraryFile(const std::string &fileName);
    void SaveLibraryFile(const std::string &fileName);
    void actFileNewExecute();
    void actFileOpenExecute();
    void actFileSaveExecute();
    void actFileSaveAsExecute();
    void mnuRecentItemClick(const std::string &path);
    void actToolsClearRecentExecute();

    // Entries: the Add commands and the five commands on one entry's slot.
    void actContentsAddCurrentExecute();
    void actContentsAddNewEntryExecute();
    void actContentsImportExecute();
    void mnuEditItemClick(int slot);
    void mnuDeleteItemClick(int slot);
    void mnuCopyToItemClick(int slot);
    void mnuExportToItemClick(int slot);
    void mnuExecuteItemClick(int slot);

    // The clipboard, its history and the URL list.
    void actContentsLastEntryExecute();
    void mnuHistoryItemClick(int slot);
    void actToolsClearHistoryExecute();
    void mnuURLItemClick(const std::string &url);
    void mnuURLLaunchItemClick(const std::string &url);
    void actToolsClearClipboardExecute();
    void actToolsViewerExecute();

    // The list manager over the categories, the keywords and the URL list.
    void actToolsCategoryManagerExecute();
    void actToolsKeywordEditorExecute();
    void actURLManagerExecute();

    // The search, the settings dialog and the editors of the library's tags and rules.
    void actToolsSearchExecute();
    void actSettingsDialogExecute();
    void actToolsMojoExecute();
    void actToolsAutoChangeExecute();
    // The help and the About dialog.
    void actHelpContentsExecute();
    void actHelpAboutExecute();

    // A command from the command line, handed over by a second start. It runs at
    // once, even inside a dialog, and opens none; --menu and --add-current are
    // the shell's.
    ScriptResult RunScriptCommand(const CommandRequest &request);
    // A request as it came over the channel: parsed and run. One that does not
    // parse, or is no command for the running program, is answered with why.
    // --menu and --add-current come back as deferred, for the shell to run
    // after it has answered.
    struct RequestOutcome {
        ScriptResult result;
        bool json = false;
        CommandRequest::Verb deferred = CommandRequest::Verb::Start;
    };
    RequestOutcome HandleRequest(const StringList &parameters);

    // Read-only views of the state, for the shell and for tests.
    const AppSettings &Settings() const { return m_settings; }
    const ConfigLists &Lists() const { return m_lists; }
    const EntryTable &Entries() const { return m_document.Entries(); }
    const HistoryRing &History() const { return m_monitor.History(); }
    const std::string &LastClipText() const { return m_monitor.LastClipText(); }
    bool Modified() const { return m_document.Modified(); }

private:
    // Runs a command that may open dialogs; a handover or menu command arriving
    // meanwhile waits until it has ended, so no command meets another half-done.
    void runCommand(std::function<void()> command);
    void runWaitingCommands();
    // The list managers' work, also reached from the settings dialog's Tools page.
    void editKeywords();
    ScriptResult addEntry(const CommandRequest &request);
    void editURLs();

    Desktop &m_desktop;
    DateTimeFormats m_formats;
    AppSettings m_settings;
    ConfigLists m_lists;
    Notifier m_notifier;
    LibraryDocument m_document;
    MojoExpansion m_expansion;
    ClipboardMonitor m_monitor;
    DocumentCommands m_documentCommands;
    ProgramLauncher m_launcher;
    EntryCommands m_entryCommands;
    ClipboardCommands m_clipboardCommands;
    ToolCommands m_toolCommands;
    bool m_busy = false;
    std::deque<std::function<void()>> m_waiting;
};

} // namespace fern
