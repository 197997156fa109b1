#pragma once

#include "app/clipboard_path.h"
#include "app/single_instance.h"
#include "app/tfrm_main.h"
#include "shell/end_signals.h"
#include "shell/menu_renderer.h"
#include "shell/shell_clipboard.h"
#include "shell/qt_desktop.h"
#include "shell/x11_hot_key.h"

#include <QMenu>
#include <QObject>
#include <QSocketNotifier>
#include <QSystemTrayIcon>
#include <QFileSystemWatcher>
#include <QTimer>

#include <functional>
#include <memory>

namespace fern {

// The running program: the tray icon with its menu, the timers, the handover
// from second starts, and the boundary where errors of the core become warnings.
class TrayShell : public QObject {
    Q_OBJECT
public:
    // The clipboard is watched the way the choice says; where it says None, the
    // warning tells why once the program runs.
    TrayShell(StringList parameters, std::unique_ptr<SingleInstance> instance,
              const ClipboardChoice &clipboard);
    ~TrayShell() override;

    // Runs start-up and starts the timers.
    void Start();
    // Whether a signal ended the program already (during start-up, before the
    // event loop ran): there is nothing left to run then.
    bool Ended() const { return m_ended; }
    // A warning that does not wait, for what start-up found wrong outside the core.
    void Warn(const std::string &message);

private:
    // Runs a core command; an error reaches the user as a warning, never as a crash.
    void guard(const std::function<void()> &command);
    // Runs a timer's work; an error is posted, so the timer keeps firing.
    void guardTick(const char *kind, const std::function<void()> &tick);
    void popMainPopup();
    void chosen(const MenuItem &item);
    void exitProgram();
    // The session ends or a signal ends the program: what is pending is written
    // without a question, as nobody may be there to answer.
    void endSession();
    void saveForSessionEnd();
    void showTrayIcon();
    // Keeps the auto-save timer at the interval the options hold now.
    void followAutoSaveInterval();
    // Keeps the poll's timer running while it has something to do.
    void followPendingWork();
    // Keeps the picker's key grabbed as the options name it.
    void followPickerShortcut();
    // Keeps the library file and its folder watched, whichever library is current:
    // another program's change (a sync engine renaming a new version in, a
    // conflict copy beside it) is taken in once the folder has been quiet a moment.
    void followLibraryFile();
    // The same, only when another library became current: after work that may
    // have taken one in (the start-up load, in a tick or before a request).
    void followLibraryName();
    QFileSystemWatcher m_libraryWatcher;
    QString m_watchedLibrary;
    QTimer m_diskSettled;
    bool m_changesReported = false;

    StringList m_parameters;
    std::unique_ptr<SingleInstance> m_instance;
    QSystemTrayIcon m_sysTray;
    ClipboardChoice m_clipboardChoice;
    std::unique_ptr<ShellClipboard> m_clipboard;
    std::unique_ptr<Paster> m_paster;
    QtDesktop m_desktop;
    TfrmMain m_main;
    QMenu m_popMain;
    MenuRenderer m_renderer;
    QTimer m_tmrClip;
    QTimer m_tmrAutoSave;
    QSocketNotifier *m_uniqueNotifier = nullptr; // wakes on a second start
    void pollHandOvers();
    // Runs a command a second start handed over and sends it the answer.
    void answerRequest(SingleInstance::Received &received);
    // Sends what readers of answers take now; looks again soon while some go on.
    void sendAnswers();
    QTimer m_answerTimer;
    QTimer m_trayRetry;
    // Once the program has been quiet a moment after work (a command, a menu, a
    // request, a save or load taken in), the memory it freed goes back.
    void memoryFreed();
    QTimer m_giveBackMemory;
    bool m_hadPendingWork = false;
    X11HotKey m_pickerKey;
    EndSignals m_endSignals;
    bool m_ended = false;
};

} // namespace fern
