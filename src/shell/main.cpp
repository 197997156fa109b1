// fernNest: a clipboard manager and snippet library in the system tray.

#include "app/single_instance.h"
#include "shell/icons.h"
#include "shell/tray_shell.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

// The identifier under which one instance runs per user.
constexpr const char *kInstanceIdentifier = "29062023";

fern::StringList parametersOf(int argc, char **argv) {
    // Full paths: the running instance that may receive them has another current folder.
    fern::StringList parameters;
    for (int i = 1; i < argc; ++i) {
        std::error_code error;
        const auto path = std::filesystem::absolute(argv[i], error);
        parameters.push_back(error ? std::string(argv[i]) : path.lexically_normal().string());
    }
    return parameters;
}

bool hasDisplay() {
    for (const char *variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char *value = std::getenv(variable);
        if (value && *value)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char **argv) {
    const fern::StringList parameters = parametersOf(argc, argv);
    // A second start hands over before it opens any window, or even a display.
    const std::string socket = fern::SingleInstance::SocketPath(kInstanceIdentifier);
    if (!socket.empty() && fern::SingleInstance::HandOver(socket, parameters))
        return 0;
    if (!hasDisplay()) {
        std::fprintf(stderr,
                     "fernNest lives in the system tray of a desktop session, and there "
                     "is none here (DISPLAY is not set).\n");
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName("fernNest");
    QApplication::setWindowIcon(fern::ApplicationIcon());
    // Dialogs come and go; the program ends only by its Exit command.
    QApplication::setQuitOnLastWindowClosed(false);

    auto instance = std::make_unique<fern::SingleInstance>(socket);
    if (socket.empty() || !instance->Listen()) {
        // Another start won the race to listen: hand over to it instead.
        if (!socket.empty() && fern::SingleInstance::HandOver(socket, parameters))
            return 0;
        instance.reset();
    }
    fern::TrayShell shell(parameters, std::move(instance));
    shell.Start();
    return QApplication::exec();
}
