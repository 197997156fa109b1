#include "app/tfrm_main.h"

#include "dialogs/desktop.h"
#include "dialogs/list_manager.h"
#include "library/ini_store.h"
#include "util/io_error.h"
#include "util/paths.h"

namespace fern {
namespace {

// Clears a flag when the scope ends, however it ends.
class BusyScope {
public:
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

} // namespace

TfrmMain::TfrmMain(Desktop &desktop, DateTimeFormats formats)
    : m_desktop(desktop)
    , m_formats(std::move(formats))
    , m_notifier(desktop, m_settings)
    , m_document(desktop, m_settings, m_notifier)
    , m_expansion(desktop, m_formats, m_settings, m_document)
    , m_monitor(desktop, m_formats, m_settings, m_lists, m_document, m_notifier, m_expansion)
    , m_documentCommands(desktop, m_settings, m_document, m_notifier)
    , m_launcher(desktop)
    , m_entryCommands({desktop, m_formats, m_settings, m_lists, m_document, m_notifier, m_expansion,
                       m_monitor, m_launcher})
    , m_clipboardCommands(desktop, m_monitor, m_notifier, m_launcher,
                          [this] { m_toolCommands.actHelpAboutExecute(); })
    , m_toolCommands({desktop, m_settings, m_lists, m_document, m_notifier, m_expansion, m_monitor,
                      m_launcher, [this] { editKeywords(); }, [this] { editURLs(); }}) { }

TfrmMain::~TfrmMain() = default;

void TfrmMain::FormCreate(const StringList &parameters) {
    BusyScope scope(m_busy);
    m_monitor.Start();
    m_lists = {};
    LocateConfigFile(m_settings);
    // A folder that cannot be made shows as an error at the first write.
    [[maybe_unused]] const bool made = ForceDirectories(m_settings.ConfigDir);
    try {
        const IniStore config(m_settings.ConfigFile);
        ReadAppSettings(config, m_settings, m_lists);
    } catch (const IoError &error) {
        const IniStore empty("");
        ReadAppSettings(empty, m_settings, m_lists);
        m_desktop.ShowWarning("fernNest", error.what());
    }
    m_notifier.SetTrayHint("fernNest\nLeft Click for Menu");

    m_settings.LibraryFileName = m_settings.LastFile;
    bool loaded = false;
    if (!parameters.empty())
        loaded = m_document.LoadLibraryFile(parameters.front());
    if (!loaded && FileExists(m_settings.LibraryFileName))
        m_document.LoadLibraryFile(m_settings.LibraryFileName);

    if (FileExists(m_settings.LibraryFileName)) {
        m_notifier.UpdateTrayHint(m_settings.LibraryFileName);
        m_notifier.SetFileNameCaption(ExtractFileName(m_settings.LibraryFileName));
    } else {
        m_notifier.SetTrayHint("fernNest\nUntitled\nLeft Click for Menu");
        m_notifier.SetFileNameCaption("Untitled");
    }
}

void TfrmMain::FormClose() {
    SaveLibraryAtClose();
    WriteConfigFile();
}

bool TfrmMain::actApplicationExitExecute() {
    // Each step is tried; what fails is named with its reason, and the user
    // decides whether to go without it (what stays in memory is lost then).
    std::string problems;
    for (const auto step : {&TfrmMain::SaveLibraryAtClose, &TfrmMain::WriteConfigFile}) {
        try {
            (this->*step)();
        } catch (const std::exception &error) {
            problems += std::string(problems.empty() ? "" : "\n\r") + error.what();
        }
    }
    if (problems.empty())
        return true;
    m_desktop.ShowWarning("fernNest", problems);
    return m_desktop.AskQuestion("Not everything could be saved.\n\rExit anyway?") == mrYes;
}

void TfrmMain::SaveLibraryAtClose() {
    m_document.SaveIfModified();
}

void TfrmMain::WriteConfigFile() {
    IniStore config(m_settings.ConfigFile);
    WriteAppSettings(config, m_settings, m_lists);
    config.Flush();
}

void TfrmMain::sysUniqueOtherInstance(const StringList &parameters) {
    // Each load replaces the one before; a missing file is reported and skipped.
    runCommand([this, parameters] {
        for (const std::string &parameter : parameters)
            m_document.LoadLibraryFile(parameter);
    });
}

void TfrmMain::tmrClipTimer() {
    // Ticks run inside commands' dialogs too, and never wait for one.
    if (m_busy) {
        m_monitor.tmrClipTimer();
        return;
    }
    // A command chosen while the tick lets the event loop run (file inclusion)
    // waits for the tick's end, as it would for another command.
    {
        BusyScope scope(m_busy);
        m_monitor.tmrClipTimer();
    }
    runWaitingCommands();
}

void TfrmMain::tmrAutoSaveTimer() {
    m_document.tmrAutoSaveTimer();
}

bool TfrmMain::LoadLibraryFile(const std::string &fileName) {
    bool loaded = false;
    runCommand([&] { loaded = m_document.LoadLibraryFile(fileName); });
    return loaded;
}

void TfrmMain::SaveLibraryFile(const std::string &fileName) {
    m_document.SaveLibraryFile(fileName);
}

void TfrmMain::actFileNewExecute() {
    runCommand([this] { m_documentCommands.actFileNewExecute(); });
}

void TfrmMain::actFileOpenExecute() {
    runCommand([this] { m_documentCommands.actFileOpenExecute(); });
}

void TfrmMain::actFileSaveExecute() {
    runCommand([this] { m_documentCommands.actFileSaveExecute(); });
}

void TfrmMain::actFileSaveAsExecute() {
    runCommand([this] { m_documentCommands.actFileSaveAsExecute(); });
}

void TfrmMain::mnuRecentItemClick(const std::string &path) {
    runCommand([this, path] { m_documentCommands.mnuRecentItemClick(path); });
}

void TfrmMain::actToolsClearRecentExecute() {
    runCommand([this] { m_documentCommands.actToolsClearRecentExecute(); });
}

void TfrmMain::actContentsAddCurrentExecute() {
    runCommand([this] { m_entryCommands.actContentsAddCurrentExecute(); });
}

void TfrmMain::actContentsAddNewEntryExecute() {
    runCommand([this] { m_entryCommands.actContentsAddNewEntryExecute(); });
}

void TfrmMain::actContentsImportExecute() {
    runCommand([this] { m_entryCommands.actContentsImportExecute(); });
}

void TfrmMain::mnuEditItemClick(int slot) {
    runCommand([this, slot] { m_entryCommands.mnuEditItemClick(slot); });
}

void TfrmMain::mnuDeleteItemClick(int slot) {
    runCommand([this, slot] { m_entryCommands.mnuDeleteItemClick(slot); });
}

void TfrmMain::mnuCopyToItemClick(int slot) {
    runCommand([this, slot] { m_entryCommands.mnuCopyToItemClick(slot); });
}

void TfrmMain::mnuExportToItemClick(int slot) {
    runCommand([this, slot] { m_entryCommands.mnuExportToItemClick(slot); });
}

void TfrmMain::mnuExecuteItemClick(int slot) {
    runCommand([this, slot] { m_entryCommands.mnuExecuteItemClick(slot); });
}

void TfrmMain::actContentsLastEntryExecute() {
    runCommand([this] { m_clipboardCommands.actContentsLastEntryExecute(); });
}

void TfrmMain::mnuHistoryItemClick(int slot) {
    runCommand([this, slot] { m_clipboardCommands.mnuHistoryItemClick(slot); });
}

void TfrmMain::actToolsClearHistoryExecute() {
    runCommand([this] { m_clipboardCommands.actToolsClearHistoryExecute(); });
}

void TfrmMain::mnuURLItemClick(const std::string &url) {
    runCommand([this, url] { m_clipboardCommands.mnuURLItemClick(url); });
}

void TfrmMain::mnuURLLaunchItemClick(const std::string &url) {
    runCommand([this, url] { m_clipboardCommands.mnuURLLaunchItemClick(url); });
}

void TfrmMain::actToolsClearClipboardExecute() {
    runCommand([this] { m_clipboardCommands.actToolsClearClipboardExecute(); });
}

void TfrmMain::actToolsViewerExecute() {
    runCommand([this] { m_clipboardCommands.actToolsViewerExecute(); });
}

void TfrmMain::actToolsCategoryManagerExecute() {
    runCommand(
        [this] { EditList(m_desktop, "fernNest :: Category Manager", &m_lists.Categories); });
}

void TfrmMain::actToolsKeywordEditorExecute() {
    runCommand([this] { editKeywords(); });
}

void TfrmMain::actURLManagerExecute() {
    runCommand([this] { editURLs(); });
}

void TfrmMain::editKeywords() {
    EditList(m_desktop, "fernNest :: Keyword Manager", &m_lists.Keywords);
}

void TfrmMain::editURLs() {
    EditList(m_desktop, "fernNest :: URL Manager", &m_lists.URLList);
}

void TfrmMain::actToolsSearchExecute() {
    runCommand([this] { m_toolCommands.actToolsSearchExecute(); });
}

void TfrmMain::actSettingsDialogExecute() {
    runCommand([this] { m_toolCommands.actSettingsDialogExecute(); });
}

void TfrmMain::actToolsMojoExecute() {
    runCommand([this] { m_toolCommands.actToolsMojoExecute(); });
}

void TfrmMain::actToolsAutoChangeExecute() {
    runCommand([this] { m_toolCommands.actToolsAutoChangeExecute(); });
}

void TfrmMain::actHelpContentsExecute() {
    runCommand([this] { m_toolCommands.actHelpContentsExecute(); });
}

void TfrmMain::actHelpAboutExecute() {
    runCommand([this] { m_toolCommands.actHelpAboutExecute(); });
}

void TfrmMain::runCommand(std::function<void()> command) {
    if (m_busy) {
        m_waiting.push_back(std::move(command));
        return;
    }
    {
        BusyScope scope(m_busy);
        command();
    }
    runWaitingCommands();
}

void TfrmMain::runWaitingCommands() {
    while (!m_waiting.empty() && !m_busy) {
        std::function<void()> next = std::move(m_waiting.front());
        m_waiting.pop_front();
        BusyScope scope(m_busy);
        next();
    }
}

} // namespace fern
