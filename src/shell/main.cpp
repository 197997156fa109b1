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

// Hands the command line to a running instance: true when this start is done
// (with the exit status to end with), false when it is to run itself.
bool handedOver(const std::string &socket, const fern::StringList &parameters, int &status) {
    using Result = fern::SingleInstance::HandOverResult;
    if (socket.empty())
        return false;
    switch (fern::SingleInstance::HandOver(socket, parameters)) {
    case Result::Accepted:
        status = 0;
        return true;
    case Result::NotAccepted:
        std::fprintf(stderr, "fernNest is running but did not take this command line over.\n");
        status = 2;
        return true;
    case Result::NoInstance:
        break;
    }
    return false;
}

} // namespace

int main(int argc, char **argv) {
    const fern::StringList parameters = parametersOf(argc, argv);
    // A second start hands over before it opens any window, or even a display.
    const auto place = fern::SingleInstance::SocketPlace(kInstanceIdentifier);
    const std::string &socket = place.socketPath;
    if (!place.problem.empty())
        std::fprintf(stderr, "fernNest: %s\n", place.problem.c_str());
    if (int status = 0; handedOver(socket, parameters, status))
        return status;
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
        if (int status = 0; handedOver(socket, parameters, status))
            return status;
        instance.reset();
    }
    fern::TrayShell shell(parameters, std::move(instance));
    shell.Start();
    if (!place.problem.empty())
        shell.Warn(place.problem
                   + (socket.empty() ? " A second start of fernNest will not find "
                                       "this one."
                                     : ""));
    return QApplication::exec();
}
