// fernNest-tray: the clipboard manager and snippet library in the system tray. The
// fernNest program starts it when no instance runs; started by itself it does the same.

#include "app/clipboard_path.h"
#include "app/command_line_client.h"
#include "app/command_line_commands.h"
#include "app/command_line_output.h"
#include "app/single_instance.h"
#include "shell/icons.h"
#include "shell/look.h"
#include "shell/tray_shell.h"
#include "shell/wayland_clipboard.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace {

// Any of these set to a non-empty value counts, QT_QPA_PLATFORM included, so an explicitly named
// platform such as offscreen passes too.
bool hasDisplay() {
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return true;
    }
    return false;
}

// An unset variable reads as an empty string, the same as one that is set but empty.
std::string variable(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

// Chosen before the application object exists, which fixes Qt's platform.
fern::ClipboardChoice chooseClipboard() {
    fern::SessionFacts facts;
    facts.waylandDisplay = variable("WAYLAND_DISPLAY");
    facts.x11Display = variable("DISPLAY");
    facts.qtPlatform = variable("QT_QPA_PLATFORM");
    facts.userChoice = variable("FERNNEST_CLIPBOARD");
    // Offered is asked only when a Wayland display is named.
    facts.dataControl = !facts.waylandDisplay.empty() && fern::WaylandClipboard::Offered();
    return fern::ChooseClipboardPath(facts);
}

} // namespace

int main(int argc, char **argv) {
    using Next = fern::ClientStep::Next;
    // The command-line client runs before any Qt object exists: it may finish the command by
    // itself, ask for the clipboard diagnosis, answer without a running instance, or go on to
    // start the tray.
    const fern::ClientStep step
        = fern::RunClient(fern::StringList(argv + 1, argv + argc), FERNNEST_VERSION);
    if (step.next == Next::Exit)
        return step.status;
    if (step.next == Next::Diagnose) {
        std::printf("%s\n", fern::DescribeClipboardChoice(chooseClipboard()).c_str());
        return 0;
    }
    if (step.next == Next::WithoutInstance)
        return fern::AnswerWithoutInstance(step.request);
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "fernNest lives in the system tray of a desktop session, and there "
                     "is none here (DISPLAY is not set).\n");
        return 1;
    }

    const fern::ClipboardChoice clipboard = chooseClipboard();
    // QT_QPA_PLATFORM is read when QApplication is built, so forcing xcb has to happen before the
    // next line.
    if (clipboard.forceXcb)
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication application(argc, argv);
    QApplication::setApplicationName("fernNest");
    QApplication::setWindowIcon(fern::ApplicationIcon());
    fern::SetUpLook();
    // Dialogs come and go; the program ends only by its Exit command.
    QApplication::setQuitOnLastWindowClosed(false);

    const std::string &socket = step.socketPath;
    // An empty socket path leaves nowhere to listen; the instance is then dropped below and the
    // tray runs without a listener.
    auto instance = std::make_unique<fern::SingleInstance>(socket);
    if (socket.empty() || !instance->Listen()) {
        // Another start won the race to listen: hand over to it instead.
        using Result = fern::SingleInstance::HandOverResult;
        if (!socket.empty()) {
            // NoInstance means no one answered after all, so this process carries on as the tray
            // without a single-instance listener.
            switch (fern::SingleInstance::HandOver(socket, step.files)) {
            case Result::Accepted:
                return fern::kExitOk;
            case Result::NotAccepted:
                std::fprintf(stderr,
                             "fernNest is running but did not take this command line over.\n");
                return fern::kExitUsage;
            case Result::NoInstance:
                break;
            }
        }
        instance.reset();
    }
    fern::TrayShell shell(step.files, std::move(instance), clipboard);
    shell.Start();
    // Start can end the shell at once, and then the event loop is never entered.
    if (shell.Ended())
        return 0;
    // With no socket, the warning adds that later starts cannot find this instance.
    if (!step.placeProblem.empty())
        shell.Warn(step.placeProblem
                   + (socket.empty() ? " A second start of fernNest will not find this one." : ""));
    return QApplication::exec();
}
