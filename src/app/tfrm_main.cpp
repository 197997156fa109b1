/*
 * Coordinates the program's parts around one busy flag. Start-up reads the configuration and
 * begins loading a library, and later ticks or commands take that load in. Every menu, handover or
 * disk-change command goes through runCommand, which queues it while another is under way and
 * drains the queue afterwards. Menu items reach their handlers through a static table in dispatch,
 * whose call template finds the owning part from the handler's class and passes the item's slot,
 * its hint or nothing. Shutdown and exit run the same three save steps and differ only in how they
 * report failures. The entry submenus are built from rows cached against a version derived from
 * the table and the categories.
 */
#include "app/tfrm_main.h"

#include "dialogs/desktop.h"
#include "library/ini_store.h"
#include "library/recent_files.h"
#include "tray/entry_rows.h"
#include "tray/tray_menu.h"
#include "util/io_error.h"
#include "util/paths.h"
#include "util/product.h"

#include <exception>
#include <type_traits>
#include <utility>

namespace fern {
namespace {

// Clears a flag when the scope ends, however it ends.
class BusyScope {
public:
    // Sets the referenced flag on construction, and the destructor clears it even when an
    // exception leaves the scope. Nested scopes are not counted: when an inner scope ends, it
    // clears the flag that the outer one set.
    explicit BusyScope(bool &busy)
        : m_busy(busy) {
        m_busy = true;
    }
    ~BusyScope() { m_busy = false; }
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    bool &m_busy;
};

// Yields the class of a pointer to a non-const member function returning void. No other method
// shape has a specialisation, so call compiles only for handlers of that shape.
template<typename Method> struct PartOf;
template<typename Part, typename... Arguments> struct PartOf<void (Part::*)(Arguments...)> {
    using type = Part;
};

} // namespace

// Members are built in their declaration order, and each part receives references only to members
// declared before it. Reordering the declarations would hand a part a reference to an unbuilt
// member. The about callback names m_toolCommands, which is built later; this works because the
// callback only runs after construction.
TfrmMain::TfrmMain(Desktop &desktop, DateTimeFormats formats)
    : m_desktop(desktop)
    , m_formats(std::move(formats))
    , m_notifier(desktop, m_settings)
    , m_document(desktop, m_settings, m_notifier)
    , m_expansion(desktop, m_formats, m_document)
    , m_monitor(desktop, m_formats, m_settings, m_lists, m_document, m_notifier, m_expansion)
    , m_historyKeeper(desktop, m_settings, m_monitor)
    , m_documentCommands(desktop, m_settings, m_document, m_notifier)
    , m_launcher(desktop)
    , m_entryCommands({desktop, m_formats, m_settings, m_lists, m_document, m_notifier, m_expansion,
                       m_monitor, m_launcher})
    , m_clipboardCommands(desktop, m_monitor, m_historyKeeper, m_notifier, m_launcher,
                          [this] { m_toolCommands.actHelpAboutExecute(); })
    , m_toolCommands({desktop, m_settings, m_lists, m_document, m_notifier, m_expansion, m_monitor,
                      m_launcher})
    , m_pickerCommands({desktop, m_settings, m_document, m_monitor, m_expansion, m_notifier,
                        m_entryCommands, m_clipboardCommands})
    , m_scriptCommands({m_settings, m_lists, m_document, m_monitor, m_expansion,
                        m_entryCommands}) { }

TfrmMain::~TfrmMain() = default;

// The busy flag is held for the whole start-up, so a command arriving while a warning is shown
// waits in the queue.
void TfrmMain::StartUp(const StringList &parameters) {
    BusyScope scope(m_busy);
    m_monitor.Start();
    // The lists are emptied before reading, so nothing from an earlier start-up survives into this
    // one.
    m_lists = {};
    LocateConfigFile(m_settings);
    // A folder that cannot be made shows as an error at the first write.
    [[maybe_unused]] const bool made = ForceDirectories(m_settings.ConfigDir);
    // A configuration that cannot be read still goes through ReadAppSettings, this time on a store
    // opened with no file. The reason is then shown as a warning.
    try {
        const IniStore config(m_settings.ConfigFile);
        ReadAppSettings(config, m_settings, m_lists);
    } catch (const IoError &error) {
        const IniStore empty("");
        ReadAppSettings(empty, m_settings, m_lists);
        m_desktop.ShowWarning(kProductName, error.what());
    }
    m_historyKeeper.Load();

    // With a parameter, the named library loads first, and the last library is kept as the
    // fallback if its file exists. For example, parameters {"a.lib"} with an existing last file
    // "b.lib" start a.lib with fallback b.lib. With nothing to load, start-up ends at once.
    const bool lastExists = FileExists(m_settings.LastFile);
    if (!parameters.empty()) {
        m_startUpFallback = lastExists ? m_settings.LastFile : "";
        m_document.StartLoad(parameters.front());
    } else if (lastExists) {
        m_document.StartLoad(m_settings.LastFile);
    } else {
        startUpEnded(false);
    }
}

// StartUp's scope ends before this one starts. takeInStartUp(false) then waits for the load and
// shows any warning modally instead of posting it.
void TfrmMain::FormCreate(const StringList &parameters) {
    StartUp(parameters);
    BusyScope scope(m_busy);
    takeInStartUp(false);
}

// Returns at once when no load is under way, so any caller may invoke it freely. With post false,
// a failed load's fallback is started and taken in at once by recursion. With post true, it is
// only started, and a later tick or command takes it in. std::exchange empties the fallback before
// use, so a second failure ends start-up instead of looping: a.lib fails, b.lib starts with no
// fallback, b.lib fails, and startUpEnded(false) runs.
void TfrmMain::takeInStartUp(bool post) {
    if (!m_document.LoadUnderWay())
        return;
    std::string problem;
    const bool loaded = m_document.FinishLoad(&problem);
    if (!loaded) {
        if (post)
            m_desktop.PostWarning("start-up", kProductName, problem);
        else
            m_desktop.ShowWarning(kProductName, problem);
        if (!m_startUpFallback.empty()) {
            m_document.StartLoad(std::exchange(m_startUpFallback, {}));
            if (!post)
                takeInStartUp(post);
            return;
        }
    }
    m_startUpFallback.clear();
    startUpEnded(loaded);
}

void TfrmMain::startUpEnded(bool loaded) {
    // Otherwise the last library is the current one all the same: the first
    // entry added creates its file.
    if (!loaded)
        m_document.ResetLibrary(m_settings.LastFile);
    // The hint shows the document's file name only when that file exists on disk. A library reset
    // to a last file not yet created shows as "Untitled".
    m_notifier.UpdateTrayHint(FileExists(m_document.FileName()) ? m_document.FileName()
                                                                : "Untitled");
}

void TfrmMain::FormClose() {
    // The start-up load is finished first, so the save steps see the whole library rather than one
    // still loading. Its warnings are posted rather than shown.
    takeInStartUp(true);
    // Every step is tried; the first failure is raised after the others ran.
    std::exception_ptr failure;
    // The order decides which exception wins: a failed library save is raised over a failed
    // configuration or history write.
    for (const auto step :
         {&TfrmMain::SaveLibraryAtClose, &TfrmMain::WriteConfigFile, &TfrmMain::WriteHistoryFile}) {
        try {
            (this->*step)();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}

bool TfrmMain::actApplicationExitExecute() {
    // Unlike FormClose, only std::exception failures are caught here, and their messages are
    // joined with a line-break pair. With no failure the program ends without asking. Otherwise
    // all the reasons are shown together, and only an mrYes answer ends the program.
    takeInStartUp(true);
    // Each step is tried; what fails is named with its reason, and the user
    // decides whether to go without it (what stays in memory is lost then).
    std::string problems;
    for (const auto step :
         {&TfrmMain::SaveLibraryAtClose, &TfrmMain::WriteConfigFile, &TfrmMain::WriteHistoryFile}) {
        try {
            (this->*step)();
        } catch (const std::exception &error) {
            problems += std::string(problems.empty() ? "" : "\n\r") + error.what();
        }
    }
    if (problems.empty())
        return true;
    m_desktop.ShowWarning(kProductName, problems);
    return m_desktop.AskQuestion("Not everything could be saved.\n\rExit anyway?") == mrYes;
}

void TfrmMain::SaveLibraryAtClose() {
    m_document.SaveIfModified();
}

void TfrmMain::WriteConfigFile() {
    // Writes the settings into a store opened on the configuration file and flushes it. Whatever
    // these calls throw reaches the caller's loop.
    IniStore config(m_settings.ConfigFile);
    WriteAppSettings(config, m_settings, m_lists);
    config.Flush();
}

void TfrmMain::WriteHistoryFile() {
    m_historyKeeper.WriteNow();
}

void TfrmMain::sysUniqueOtherInstance(const StringList &parameters) {
    // Each load replaces the one before; what cannot be loaded is skipped, and
    // told in one warning however many files it was.
    runCommand([this, parameters] {
        std::string problems;
        for (const std::string &parameter : parameters) {
            std::string problem;
            if (!m_document.LoadLibraryFile(parameter, &problem))
                problems += (problems.empty() ? "" : "\n\r\n\r") + problem;
        }
        if (!problems.empty())
            m_desktop.ShowWarning(kProductName, problems);
    });
}

void TfrmMain::tmrClipTimer() {
    // The poll starts once the start-up library is in.
    if (Loading()) {
        // While busy, or before the background load is ready, the tick returns at once instead of
        // blocking, so the clipboard is not polled during the load.
        if (m_busy || !m_document.LoadReady())
            return;
        BusyScope scope(m_busy);
        takeInStartUp(true);
        // A failed load whose fallback was just started still counts as loading, so polling waits
        // for the fallback too.
        if (Loading())
            return;
    }
    // Ticks run inside commands' dialogs too, and never wait for one.
    if (m_busy) {
        m_monitor.tmrClipTimer();
        m_historyKeeper.Tick();
        return;
    }
    // A command chosen while the tick lets the event loop run (file inclusion)
    // waits for the tick's end, as it would for another command.
    {
        BusyScope scope(m_busy);
        // Outside commands only, so no dialog meets its entry moved by a reload.
        m_document.CollectReload();
        m_monitor.tmrClipTimer();
        m_historyKeeper.Tick();
    }
    // The disk check goes through runCommand after the scope has ended, so it runs now rather than
    // waiting in the queue behind this tick.
    if (m_document.DiskCheckDue())
        LibraryFileChanged();
    runWaitingCommands();
}

void TfrmMain::LibraryFileChanged() {
    runCommand([this] { m_document.DiskMayHaveChanged(); });
}

void TfrmMain::tmrAutoSaveTimer() {
    // Auto-save is delegated whole and does not touch the busy flag or the queue.
    m_document.tmrAutoSaveTimer();
}

MenuItem TfrmMain::popMainPopup() {
    // Recent files are reread from the configuration at every opening. While loading, the menu
    // names the file being loaded and carries the loading flag.
    const StringList recent = RecentFiles(m_settings.ConfigFile).Read();
    const std::string clipboard = m_desktop.ClipboardText();
    const TrayMenuSource source {m_document.Entries(),
                                 m_monitor.History(),
                                 m_lists.URLList,
                                 m_lists.Categories,
                                 recent,
                                 Loading() ? m_document.LoadingFileName() : m_document.FileName(),
                                 clipboard,
                                 entriesVersion(),
                                 Loading()};
    return BuildTrayMenu(source);
}

uint64_t TfrmMain::entriesVersion() const {
    // The categories are part of an entry submenu too.
    uint64_t version = m_document.TableVersion();
    // Each category's hash is mixed in by multiply and xor, in order. Adding, renaming or
    // reordering a category therefore changes the version, and with no categories the version is
    // the table's own.
    for (const std::string &category : m_lists.Categories)
        version = version * 1099511628211u ^ std::hash<std::string> {}(category);
    return version;
}

std::vector<MenuItem> TfrmMain::FillEntrySubmenu(EntrySubmenu which) const {
    const uint64_t version = entriesVersion();
    // Rows are rebuilt only when absent or stale. The null check covers a first call whose version
    // happens to equal the initial zero. The cache fields are mutable, so this const method can
    // refresh them.
    if (!m_entryRows || m_entryRowsVersion != version) {
        m_entryRows.reset(); // not held twice while the new rows are made
        m_entryRows = EntryRows::Of(m_document.Entries(), m_lists.Categories);
        m_entryRowsVersion = version;
    }
    return BuildEntrySubmenu(which, m_entryRows, m_document.Entries());
}

void TfrmMain::sysTrayMouseDown(MouseButton button) {
    // Right and other buttons do nothing.
    if (button == MouseButton::Left)
        Run(MenuCommand::ContentsAddCurrent);
    else if (button == MouseButton::Middle)
        Run(MenuCommand::ContentsAddNewEntry);
}

void TfrmMain::RunMenuCommand(const MenuItem &item) {
    // The item is copied into the command, so it stays valid while the command waits in the queue.
    runCommand([this, item] { dispatch(item); });
}

void TfrmMain::Run(MenuCommand command) {
    RunMenuCommand(ActionItem(command));
}

// The slot travels in the item's tag, which call passes to handlers taking an int.
void TfrmMain::Run(MenuCommand command, int slot) {
    MenuItem item;
    item.command = command;
    item.tag = slot;
    RunMenuCommand(item);
}

void TfrmMain::Run(MenuCommand command, const std::string &hint) {
    MenuItem item;
    item.command = command;
    item.hint = hint;
    RunMenuCommand(item);
}

// Maps each part type to its member, so call can find its target from the handler's class alone.
// Only these five parts have a specialisation.
template<> DocumentCommands &TfrmMain::part() {
    return m_documentCommands;
}
template<> EntryCommands &TfrmMain::part() {
    return m_entryCommands;
}
template<> ClipboardCommands &TfrmMain::part() {
    return m_clipboardCommands;
}
template<> ToolCommands &TfrmMain::part() {
    return m_toolCommands;
}
template<> PickerCommands &TfrmMain::part() {
    return m_pickerCommands;
}

// Runs a part's command with what the item carries: nothing, its slot or its hint.
template<auto Method> void TfrmMain::call(const MenuItem &item) {
    using Part = typename PartOf<decltype(Method)>::type;
    Part &target = part<Part>();
    // A handler taking an int gets the item's tag, one taking a string gets its hint, and any
    // other is called with nothing. The order of the tests decides for a handler that would accept
    // both.
    if constexpr (std::is_invocable_v<decltype(Method), Part &, int>)
        (target.*Method)(item.tag);
    else if constexpr (std::is_invocable_v<decltype(Method), Part &, const std::string &>)
        (target.*Method)(item.hint);
    else
        (target.*Method)();
}

void TfrmMain::dispatch(const MenuItem &item) {
    // Each command of the menu, and the part and method that run it.
    static const struct {
        MenuCommand command;
        void (TfrmMain::*run)(const MenuItem &);
    } kCommands[] = {
        {MenuCommand::FileNew, &TfrmMain::call<&DocumentCommands::actFileNewExecute>},
        {MenuCommand::FileOpen, &TfrmMain::call<&DocumentCommands::actFileOpenExecute>},
        {MenuCommand::FileSave, &TfrmMain::call<&DocumentCommands::actFileSaveExecute>},
        {MenuCommand::FileSaveAs, &TfrmMain::call<&DocumentCommands::actFileSaveAsExecute>},
        {MenuCommand::RecentItem, &TfrmMain::call<&DocumentCommands::mnuRecentItemClick>},
        {MenuCommand::ToolsClearRecent,
         &TfrmMain::call<&DocumentCommands::actToolsClearRecentExecute>},
        {MenuCommand::ContentsAddCurrent,
         &TfrmMain::call<&EntryCommands::actContentsAddCurrentExecute>},
        {MenuCommand::ContentsAddNewEntry,
         &TfrmMain::call<&EntryCommands::actContentsAddNewEntryExecute>},
        {MenuCommand::ContentsImport, &TfrmMain::call<&EntryCommands::actContentsImportExecute>},
        {MenuCommand::EditItem, &TfrmMain::call<&EntryCommands::mnuEditItemClick>},
        {MenuCommand::DeleteItem, &TfrmMain::call<&EntryCommands::mnuDeleteItemClick>},
        {MenuCommand::CopyToItem, &TfrmMain::call<&EntryCommands::mnuCopyToItemClick>},
        {MenuCommand::ExportToItem, &TfrmMain::call<&EntryCommands::mnuExportToItemClick>},
        {MenuCommand::ExecuteItem, &TfrmMain::call<&EntryCommands::mnuExecuteItemClick>},
        {MenuCommand::ContentsLastEntry,
         &TfrmMain::call<&ClipboardCommands::actContentsLastEntryExecute>},
        {MenuCommand::HistoryItem, &TfrmMain::call<&ClipboardCommands::mnuHistoryItemClick>},
        {MenuCommand::ToolsClearHistory,
         &TfrmMain::call<&ClipboardCommands::actToolsClearHistoryExecute>},
        {MenuCommand::URLItem, &TfrmMain::call<&ClipboardCommands::mnuURLItemClick>},
        {MenuCommand::URLLaunchItem, &TfrmMain::call<&ClipboardCommands::mnuURLLaunchItemClick>},
        {MenuCommand::ToolsClearClipboard,
         &TfrmMain::call<&ClipboardCommands::actToolsClearClipboardExecute>},
        {MenuCommand::ToolsViewer, &TfrmMain::call<&ClipboardCommands::actToolsViewerExecute>},
        {MenuCommand::ToolsCategoryManager,
         &TfrmMain::call<&ToolCommands::actToolsCategoryManagerExecute>},
        {MenuCommand::ToolsKeywordEditor,
         &TfrmMain::call<&ToolCommands::actToolsKeywordEditorExecute>},
        {MenuCommand::URLManager, &TfrmMain::call<&ToolCommands::actURLManagerExecute>},
        {MenuCommand::ToolsSearch, &TfrmMain::call<&ToolCommands::actToolsSearchExecute>},
        {MenuCommand::ToolsPicker, &TfrmMain::call<&PickerCommands::actToolsPickerExecute>},
        {MenuCommand::ToolsMojo, &TfrmMain::call<&ToolCommands::actToolsMojoExecute>},
        {MenuCommand::ToolsAutoChange, &TfrmMain::call<&ToolCommands::actToolsAutoChangeExecute>},
        {MenuCommand::SettingsDialog, &TfrmMain::call<&ToolCommands::actSettingsDialogExecute>},
        {MenuCommand::HelpContents, &TfrmMain::call<&ToolCommands::actHelpContentsExecute>},
        {MenuCommand::HelpAbout, &TfrmMain::call<&ToolCommands::actHelpAboutExecute>},
    };
    for (const auto &row : kCommands) {
        if (row.command == item.command)
            return (this->*row.run)(item);
    }
    // Exit is the shell's; the rest carry no command.
}

bool TfrmMain::LoadLibraryFile(const std::string &fileName) {
    bool loaded = false;
    // The result reaches the caller through the variable the lambda captures by reference.
    runCommand([&] { loaded = m_document.LoadLibraryFile(fileName); });
    return loaded;
}

void TfrmMain::SaveLibraryFile(const std::string &fileName) {
    // Runs directly, without the busy flag or the queue.
    m_document.SaveLibraryFile(fileName);
}

ScriptResult TfrmMain::RunScriptCommand(const CommandRequest &request) {
    // The start-up load is taken in first, so the command sees the whole library. The call does
    // not go through runCommand.
    takeInStartUp(true);
    // Listed rows come through the sink; a change's own rows are in the result.
    ScriptResult listed;
    RowsInResult rows(listed);
    ScriptResult result = m_scriptCommands.Run(request, rows);
    // The result's own rows win. Listed rows fill only an empty list, separately for entries and
    // for history.
    if (result.entries.empty())
        result.entries = std::move(listed.entries);
    if (result.history.empty())
        result.history = std::move(listed.history);
    return result;
}

ScriptCommands::Outcome TfrmMain::HandleRequest(const StringList &parameters) {
    // The menu opens at once, saying it is loading; the rest wait for the library.
    return m_scriptCommands.HandleRequest(parameters, [this] { takeInStartUp(true); });
}

void TfrmMain::runCommand(std::function<void()> command) {
    // When busy, the command is appended to the queue and runs later in arrival order. Otherwise
    // it runs inside a busy scope after the start-up load is taken in. Its exception is held until
    // the scope has cleared the flag and the waiting commands have run, so one failure does not
    // strand the queue.
    if (m_busy) {
        m_waiting.push_back(std::move(command));
        return;
    }
    std::exception_ptr failure;
    {
        BusyScope scope(m_busy);
        try {
            takeInStartUp(true);
            command();
        } catch (...) {
            failure = std::current_exception();
        }
    }
    runWaitingCommands();
    if (failure)
        std::rethrow_exception(failure);
}

void TfrmMain::runWaitingCommands() {
    // Each waiting command gets its own busy scope. Commands it queues through runCommand are
    // appended and run by this same loop. An exception from one leaves the rest queued for the
    // next drain.
    while (!m_waiting.empty() && !m_busy) {
        std::function<void()> next = std::move(m_waiting.front());
        m_waiting.pop_front();
        BusyScope scope(m_busy);
        next();
    }
}

} // namespace fern
