// fernNest: a clipboard manager and snippet library in the system tray.

#include "app/command_line.h"
#include "app/command_line_commands.h"
#include "app/single_instance.h"
#include "shell/icons.h"
#include "app/command_line_output.h"
#include "shell/tray_shell.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>

#include <unistd.h>

#include <cerrno>

namespace {

// The identifier under which one instance runs per user.
constexpr const char *kInstanceIdentifier = "29062023";

// How long a command waits for the running instance's answer.
constexpr auto kCommandWait = std::chrono::seconds(30);

fern::StringList fullPaths(const fern::StringList &files) {
    // Full paths: the running instance that may receive them has another current
    // folder, and a full path never looks like an option.
    fern::StringList parameters;
    for (const std::string &file : files) {
        std::error_code error;
        const auto path = std::filesystem::absolute(file, error);
        parameters.push_back(error ? file : path.lexically_normal().string());
    }
    return parameters;
}

int printed(const fern::ScriptAnswer &answer) {
    std::fwrite(answer.out.data(), 1, answer.out.size(), stdout);
    if (!answer.error.empty())
        std::fprintf(stderr, "fernNest: %s\n", answer.error.c_str());
    return answer.status;
}

// A command of the command line: answered by the running instance, or for the
// read commands from the last library when none runs.
int runCommand(fern::CommandRequest &request, const std::string &socket) {
    using Result = fern::SingleInstance::HandOverResult;
    if (request.ReadsInput()) {
        // Read no more than can be sent: an endless input stops at the limit.
        constexpr size_t kLimit = fern::SingleInstance::kMaxMessageBytes - 64 * 1024;
        char buffer[65536];
        while (request.input.size() <= kLimit) {
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            request.input.append(buffer, static_cast<size_t>(got));
        }
        if (request.input.size() > kLimit)
            return printed({fern::kExitUsage, {},
                            "the text on standard input is longer than "
                                + std::to_string(kLimit / (1024 * 1024)) + " MB"});
        if (const auto problem = request.InputProblem())
            return printed({fern::kExitUsage, {}, *problem});
    }
    std::string answer;
    const Result result = socket.empty()
        ? Result::NoInstance
        : fern::SingleInstance::HandOver(socket, fern::EncodeRequest(request), kCommandWait,
                                         &answer);
    if (result == Result::Accepted) {
        if (const auto decoded = fern::DecodeAnswer(answer))
            return printed(*decoded);
        return printed({fern::kExitMissing, {}, "the running fernNest gave no usable answer"});
    }
    if (result == Result::NotAccepted)
        return printed({fern::kExitMissing, {}, "fernNest is running but did not answer"});
    if (request.NeedsRunningInstance())
        return printed({fern::kExitMissing, {}, "fernNest is not running"});
    return printed(fern::RenderResult(fern::RunWithoutInstance(request), request.json));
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
    using Verb = fern::CommandRequest::Verb;
    auto parsed = fern::ParseCommandLine(fern::StringList(argv + 1, argv + argc));
    if (!parsed.request) {
        std::fprintf(stderr, "fernNest: %s\n\n%s", parsed.error.c_str(), fern::UsageText().c_str());
        return fern::kExitUsage;
    }
    fern::CommandRequest &request = *parsed.request;
    if (request.verb == Verb::Help) {
        std::fputs(fern::UsageText().c_str(), stdout);
        return fern::kExitOk;
    }
    if (request.verb == Verb::Version) {
        std::printf("fernNest %s\n", FERNNEST_VERSION);
        return fern::kExitOk;
    }
    // A second start hands over before it opens any window, or even a display.
    const auto place = fern::SingleInstance::SocketPlace(kInstanceIdentifier);
    const std::string &socket = place.socketPath;
    if (!place.problem.empty())
        std::fprintf(stderr, "fernNest: %s\n", place.problem.c_str());
    if (request.verb != Verb::Start)
        return runCommand(request, socket);
    const fern::StringList parameters = fullPaths(request.files);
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
    if (shell.Ended())
        return 0;
    if (!place.problem.empty())
        shell.Warn(place.problem
                   + (socket.empty() ? " A second start of fernNest will not find "
                                       "this one."
                                     : ""));
    return QApplication::exec();
}
