#include "shell/tray_shell.h"

#include "app/command_line_output.h"
#include "shell/icons.h"
#include "shell/qt_clipboard.h"
#include "shell/wayland_clipboard.h"
#include "shell/x11_paster.h"
#include "util/io_error.h"
#include "util/system.h"

#include <QFileInfo>
#include <QApplication>
#include <QClipboard>
#include <QCursor>

#include <cstdio>
#include <exception>
#include <utility>

namespace fern {
namespace {

// The poll period of the clipboard.
constexpr int kClipboardPollMilliseconds = 750;
// While the library loads at start-up, how soon to look whether it is in.
constexpr int kLoadPollMilliseconds = 20;
// While a second start is still sending, how soon to look again.
constexpr int kHandOverRepollMilliseconds = 20;
// How often to look again for a tray that was missing.
constexpr int kTrayRetryMilliseconds = 2000;
// How long the program stays quiet after work before its freed memory goes back.
constexpr int kGiveBackMemoryMilliseconds = 2000;
// How long the library's folder stays quiet before a change there is looked at:
// a sync engine writes a temporary file, then renames it.
constexpr int kDiskSettleMilliseconds = 300;

// Typing into another program's window works where Qt runs on X11.
std::unique_ptr<Paster> MakePaster() {
    if (QGuiApplication::platformName() == "xcb")
        return std::make_unique<X11Paster>();
    return std::make_unique<NoPaster>();
}

std::unique_ptr<ShellClipboard> MakeClipboard(ClipboardChoice &choice) {
    if (choice.path == ClipboardPath::DataControl) {
        auto clipboard = std::make_unique<WaylandClipboard>();
        if (clipboard->Ready())
            return clipboard;
        choice = {ClipboardPath::None, false,
                  "the compositor offered Wayland data control, and setting it up failed"};
    }
    return std::make_unique<QtClipboard>();
}

} // namespace

TrayShell::TrayShell(StringList parameters, std::unique_ptr<SingleInstance> instance,
                     const ClipboardChoice &clipboard)
    : m_parameters(std::move(parameters))
    , m_instance(std::move(instance))
    , m_clipboardChoice(clipboard)
    , m_clipboard(MakeClipboard(m_clipboardChoice))
    , m_paster(MakePaster())
    , m_desktop(m_sysTray, *m_clipboard, *m_paster)
    , m_main(m_desktop)
    , m_renderer([this](EntrySubmenu which) { return m_main.FillEntrySubmenu(which); },
                 [this](const MenuItem &item) { chosen(item); }) {
    m_popMain.setObjectName("popMain");
    m_sysTray.setIcon(ApplicationIcon());
    m_sysTray.setContextMenu(&m_popMain);
    connect(&m_popMain, &QMenu::aboutToShow, this, &TrayShell::popMainPopup);
    connect(&m_sysTray, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger)
                    guard([this] { m_main.sysTrayMouseDown(TfrmMain::MouseButton::Left); });
                else if (reason == QSystemTrayIcon::MiddleClick)
                    guard([this] { m_main.sysTrayMouseDown(TfrmMain::MouseButton::Middle); });
            });

    m_tmrClip.setInterval(kClipboardPollMilliseconds);
    // A timer's slot must never hold a modal loop: the timer would not fire again
    // until it closed. What fails in one is posted instead.
    connect(&m_tmrClip, &QTimer::timeout, this,
            [this] { guardTick("clipboard", [this] { m_main.tmrClipTimer(); }); });
    connect(&m_tmrAutoSave, &QTimer::timeout, this,
            [this] { guardTick("auto-save", [this] { m_main.tmrAutoSaveTimer(); }); });
    // A change of the clipboard runs the poll at once, after the event that
    // reported it: the timer still runs for what the platform does not report.
    connect(
        m_clipboard.get(), &ShellClipboard::changed, this,
        [this] { guardTick("clipboard", [this] { m_main.tmrClipTimer(); }); },
        Qt::QueuedConnection);
    if (m_instance && m_instance->ListenerFd() >= 0) {
        m_uniqueNotifier
            = new QSocketNotifier(m_instance->ListenerFd(), QSocketNotifier::Read, this);
        m_uniqueNotifier->setEnabled(false);
        connect(m_uniqueNotifier, &QSocketNotifier::activated, this, &TrayShell::pollHandOvers);
    }
    connect(&m_endSignals, &EndSignals::received, this, &TrayShell::endSession);
    // A session manager asks before the login ends; the program may be killed
    // soon after, so what is pending is written now.
    connect(qApp, &QGuiApplication::commitDataRequest, this, &TrayShell::saveForSessionEnd);
    m_answerTimer.setInterval(kHandOverRepollMilliseconds);
    connect(&m_answerTimer, &QTimer::timeout, this, &TrayShell::sendAnswers);
    m_trayRetry.setInterval(kTrayRetryMilliseconds);
    connect(&m_trayRetry, &QTimer::timeout, this, &TrayShell::showTrayIcon);
    m_giveBackMemory.setSingleShot(true);
    m_giveBackMemory.setInterval(kGiveBackMemoryMilliseconds);
    connect(&m_giveBackMemory, &QTimer::timeout, this, [] { ReturnFreeMemory(); });
    connect(&m_popMain, &QMenu::aboutToHide, this, &TrayShell::memoryFreed);
    m_diskSettled.setSingleShot(true);
    m_diskSettled.setInterval(kDiskSettleMilliseconds);
    connect(&m_libraryWatcher, &QFileSystemWatcher::fileChanged, this,
            [this] { m_diskSettled.start(); });
    connect(&m_libraryWatcher, &QFileSystemWatcher::directoryChanged, this,
            [this] { m_diskSettled.start(); });
    connect(&m_diskSettled, &QTimer::timeout, this, [this] {
        followLibraryFile();
        guard([this] { m_main.LibraryFileChanged(); });
    });
    connect(&m_pickerKey, &X11HotKey::pressed, this,
            [this] { guard([this] { m_main.Run(MenuCommand::ToolsPicker); }); });
}

TrayShell::~TrayShell() = default;

void TrayShell::Start() {
    // The channel is served from the start: a warning of the start-up load (a
    // library that cannot be read) must not keep scripts and second starts out.
    if (m_uniqueNotifier)
        m_uniqueNotifier->setEnabled(true);
    // The icon too, and the library loads on a thread of its own, so the program
    // is seen to run and answers at once whatever the library's size.
    showTrayIcon();
    guard([this] { m_main.StartUp(m_parameters); });
    if (m_ended)
        return; // a signal ended it during start-up
    if (!m_sysTray.isVisible()) {
        m_trayRetry.start();
        // After the event loop has started, so the clipboard is watched meanwhile.
        QTimer::singleShot(0, this, [this] {
            m_desktop.ShowWarning("fernNest",
                                  "No system tray was found.\n\rfernNest keeps watching the "
                                  "clipboard and shows its icon as soon as a tray appears.");
        });
    }
    // Where the platform reports every change (X11), a change runs the poll
    // and the timer ticks only while there is other work: an idle program wakes
    // for nothing. Elsewhere the poll ticks every 750 ms.
    m_changesReported = m_clipboard->ClipboardChangeCount().has_value();
    if (m_clipboardChoice.path == ClipboardPath::None) {
        const std::string why = "fernNest cannot see clipboard changes in this session: "
            + m_clipboardChoice.why + ".\n\rThe library, the menus and the commands still work.";
        std::fprintf(stderr, "fernNest: %s\n", why.c_str());
        QTimer::singleShot(0, this, [this, why] { m_desktop.ShowWarning("fernNest", why); });
    }
    followPendingWork();
    followAutoSaveInterval();
    followPickerShortcut();
    followLibraryFile();
}

void TrayShell::followPickerShortcut() {
    const QKeySequence wanted = QKeySequence::fromString(
        QString::fromStdString(m_main.Settings().PickerShortcut), QKeySequence::PortableText);
    if (wanted == m_pickerKey.Keys())
        return;
    if (!m_pickerKey.Grab(wanted))
        m_desktop.PostWarning("shortcut", "fernNest",
                              "The picker shortcut " + wanted.toString().toStdString()
                                  + " cannot be used: another program holds it, or this session "
                                    "is not X11.\n\rChoose another in Settings, or bind "
                                    "\"fernNest --pick\" to a key in the desktop's settings.");
}

void TrayShell::followPendingWork() {
    const int interval = m_main.Loading() ? kLoadPollMilliseconds : kClipboardPollMilliseconds;
    if (m_tmrClip.interval() != interval)
        m_tmrClip.setInterval(interval);
    const bool pending = m_main.HasPendingWork();
    if (std::exchange(m_hadPendingWork, pending) && !pending)
        memoryFreed();
    const bool tick = !m_changesReported || pending;
    if (tick && !m_tmrClip.isActive())
        m_tmrClip.start();
    else if (!tick && m_tmrClip.isActive())
        m_tmrClip.stop();
}

void TrayShell::pollHandOvers() {
    if (!m_instance)
        return;
    for (SingleInstance::Received &received : m_instance->Poll()) {
        if (received.connection.valid())
            answerRequest(received);
        else
            guard([this, &received] { m_main.sysUniqueOtherInstance(received.parameters); });
    }
    // A sender that connected but has not finished: its bytes come in a moment.
    if (m_instance->HasPending())
        QTimer::singleShot(kHandOverRepollMilliseconds, this, &TrayShell::pollHandOvers);
}

void TrayShell::answerRequest(SingleInstance::Received &received) {
    using Verb = CommandRequest::Verb;
    ScriptCommands::Outcome outcome = m_main.HandleRequest(received.parameters);
    m_instance->Answer(std::move(received.connection),
                       EncodeAnswer(RenderResult(std::move(outcome.result), outcome.json)));
    sendAnswers();
    followPendingWork();
    followLibraryName();
    memoryFreed();
    // After the answer, so the script does not wait for the menu or the editor.
    if (outcome.deferred == Verb::Menu)
        QTimer::singleShot(0, this, [this] { m_popMain.popup(QCursor::pos()); });
    else if (outcome.deferred == Verb::Pick)
        QTimer::singleShot(
            0, this, [this] { guard([this] { m_main.Run(MenuCommand::ToolsPicker); }); });
    else if (outcome.deferred == Verb::AddCurrent)
        QTimer::singleShot(
            0, this, [this] { guard([this] { m_main.Run(MenuCommand::ContentsAddCurrent); }); });
}

void TrayShell::sendAnswers() {
    // What a reader has not taken yet goes out as it reads; the program never
    // waits for it.
    m_instance->SendAnswers();
    if (m_instance->HasAnswersGoing() && !m_answerTimer.isActive())
        m_answerTimer.start();
    else if (!m_instance->HasAnswersGoing())
        m_answerTimer.stop();
}

void TrayShell::Warn(const std::string &message) {
    m_desktop.PostWarning("start-up", "fernNest", message);
}

void TrayShell::showTrayIcon() {
    if (m_sysTray.isVisible() || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_sysTray.show();
    if (m_sysTray.isVisible())
        m_trayRetry.stop();
}

void TrayShell::guard(const std::function<void()> &command) {
    try {
        command();
    } catch (const std::exception &error) {
        m_desktop.ShowWarning("fernNest", error.what());
    }
    // The settings dialog may have changed the interval or the shortcut: they
    // apply at once.
    followAutoSaveInterval();
    followPendingWork();
    followPickerShortcut();
    followLibraryFile();
    memoryFreed();
}

void TrayShell::memoryFreed() {
    m_giveBackMemory.start();
}

void TrayShell::followLibraryFile() {
    const QString file = QString::fromStdString(m_main.LibraryFileName());
    if (file != m_watchedLibrary) {
        if (!m_libraryWatcher.files().isEmpty())
            m_libraryWatcher.removePaths(m_libraryWatcher.files());
        if (!m_libraryWatcher.directories().isEmpty())
            m_libraryWatcher.removePaths(m_libraryWatcher.directories());
        m_watchedLibrary = file;
        if (!file.isEmpty())
            m_libraryWatcher.addPath(QFileInfo(file).absolutePath());
    }
    // A file renamed over drops out of the watch: the new one is watched again.
    if (!file.isEmpty() && !m_libraryWatcher.files().contains(file) && QFileInfo::exists(file))
        m_libraryWatcher.addPath(file);
}

void TrayShell::followAutoSaveInterval() {
    const int interval = m_main.Settings().AutoSaveInterval;
    if (interval <= 0) {
        m_tmrAutoSave.stop();
        return;
    }
    if (!m_tmrAutoSave.isActive() || m_tmrAutoSave.interval() != interval)
        m_tmrAutoSave.start(interval);
}

void TrayShell::guardTick(const char *kind, const std::function<void()> &tick) {
    try {
        tick();
    } catch (const std::exception &error) {
        m_desktop.PostWarning(kind, "fernNest", error.what());
    }
    followPendingWork();
    followLibraryName();
}

void TrayShell::followLibraryName() {
    if (QString::fromStdString(m_main.LibraryFileName()) != m_watchedLibrary)
        followLibraryFile();
}

void TrayShell::popMainPopup() {
    guard([this] { m_renderer.Render(m_popMain, m_main.popMainPopup()); });
}

void TrayShell::chosen(const MenuItem &item) {
    if (item.command == MenuCommand::ApplicationExit) {
        // After the menu has closed.
        QTimer::singleShot(0, this, &TrayShell::exitProgram);
        return;
    }
    guard([this, &item] { m_main.RunMenuCommand(item); });
}

void TrayShell::saveForSessionEnd() {
    try {
        m_main.FormClose();
    } catch (const std::exception &error) {
        std::fprintf(stderr, "fernNest: %s\n", error.what());
    }
}

void TrayShell::endSession() {
    if (m_ended)
        return;
    m_ended = true;
    saveForSessionEnd();
    m_tmrClip.stop();
    m_tmrAutoSave.stop();
    if (m_uniqueNotifier)
        m_uniqueNotifier->setEnabled(false);
    m_sysTray.hide();
    // Every loop ends, a dialog's too; quit() would wait for the main loop.
    QCoreApplication::exit(0);
}

void TrayShell::exitProgram() {
    bool end = false;
    guard([this, &end] { end = m_main.actApplicationExitExecute(); });
    if (!end)
        return;
    m_tmrClip.stop();
    m_tmrAutoSave.stop();
    if (m_uniqueNotifier)
        m_uniqueNotifier->setEnabled(false);
    m_sysTray.hide();
    QApplication::quit();
}

} // namespace fern
