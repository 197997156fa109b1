/*
 * Runs the first stage of every start. It parses the arguments, answers --help, --version and
 * --diagnose locally, and otherwise locates the per-user socket to hand the request or files to a
 * running instance. A command reads standard input first, sends the encoded request, waits up to
 * 30 seconds for the encoded answer, then prints it and exits with its status. With no instance,
 * commands that do not need one come back as WithoutInstance for the caller to run on the last
 * library. A plain start with no instance returns StartTray, carrying full file paths, the socket
 * path and any warning about the socket place.
 */
#include "app/command_line_client.h"

#include "app/single_instance.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace fern {
namespace {

using Verb = CommandRequest::Verb;
using Result = SingleInstance::HandOverResult;

// How long a command waits for the running instance's answer.
constexpr auto kCommandWait = std::chrono::seconds(30);
// A command's text is read no further than can be sent: an endless input stops.
constexpr size_t kInputLimit = SingleInstance::kMaxMessageBytes - 64 * 1024;

// Relative names are resolved against this process's folder before handing over, since the
// receiver's folder differs.
StringList fullPaths(const StringList &files) {
    // Full paths: the running instance that may receive them has another current
    // folder, and a full path never looks like an option.
    StringList parameters;
    for (const std::string &file : files) {
        std::error_code error;
        const auto path = std::filesystem::absolute(file, error);
        // If absolute() fails, the word is kept exactly as given.
        parameters.push_back(error ? file : path.lexically_normal().string());
    }
    return parameters;
}

// Next defaults to Exit, so only the status needs setting.
ClientStep exitWith(int status) {
    ClientStep step;
    step.status = status;
    return step;
}

ClientStep exitPrinting(const ScriptAnswer &answer) {
    return exitWith(PrintAnswer(answer));
}

// Reads standard input up to the limit; a reason when it cannot be taken.
std::optional<std::string> readInput(CommandRequest &request) {
    char buffer[65536];
    // The loop stops as soon as the text exceeds kInputLimit rather than draining standard input.
    // The last read can overshoot by up to one buffer, and the check below then rejects the text.
    while (request.input.size() <= kInputLimit) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        // A read interrupted by a signal is retried. End of file or any other error ends reading,
        // keeping what was read.
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        request.input.append(buffer, static_cast<size_t>(got));
    }
    if (request.input.size() > kInputLimit)
        return "the text on standard input is longer than "
            + std::to_string(kInputLimit / (1024 * 1024)) + " MB";
    return request.InputProblem();
}

// Input is read before connecting, so a command with unusable input never contacts the instance.
// An empty socket path is treated exactly like finding no instance.
ClientStep runCommand(CommandRequest &request, const std::string &socket) {
    if (request.ReadsInput()) {
        if (const auto problem = readInput(request))
            return exitPrinting({kExitUsage, {}, *problem});
    }
    std::string answer;
    const Result result = socket.empty()
        ? Result::NoInstance
        : SingleInstance::HandOver(socket, EncodeRequest(request), kCommandWait, &answer);
    // An answer that does not decode still exits with status 1 rather than printing raw bytes.
    if (result == Result::Accepted) {
        if (const auto decoded = DecodeAnswer(answer))
            return exitPrinting(*decoded);
        return exitPrinting({kExitMissing, {}, "the running fernNest gave no usable answer"});
    }
    if (result == Result::NotAccepted)
        return exitPrinting({kExitMissing, {}, "fernNest is running but did not answer"});
    // Only commands that can run on the last library go on as WithoutInstance; the request is
    // moved into the step.
    if (request.NeedsRunningInstance())
        return exitPrinting({kExitMissing, {}, "fernNest is not running"});
    ClientStep step;
    step.next = ClientStep::Next::WithoutInstance;
    step.request = std::move(request);
    return step;
}

} // namespace

// fwrite prints the output as bytes, so zero bytes and the lack of a trailing newline are
// preserved. The error goes to stderr with the program prefix.
int PrintAnswer(const ScriptAnswer &answer) {
    std::fwrite(answer.out.data(), 1, answer.out.size(), stdout);
    if (!answer.error.empty())
        std::fprintf(stderr, "fernNest: %s\n", answer.error.c_str());
    std::fflush(stdout);
    return answer.status;
}

// --help, --version and --diagnose are answered before the socket is looked up, so they work with
// no instance and no display.
ClientStep RunClient(const StringList &arguments, const char *version) {
    ParsedCommandLine parsed = ParseCommandLine(arguments);
    if (!parsed.request) {
        std::fprintf(stderr, "fernNest: %s\n\n%s", parsed.error.c_str(), UsageText().c_str());
        return exitWith(kExitUsage);
    }
    CommandRequest &request = *parsed.request;
    if (request.verb == Verb::Help) {
        std::fputs(UsageText().c_str(), stdout);
        return exitWith(kExitOk);
    }
    if (request.verb == Verb::Version) {
        std::printf("fernNest %s\n", version);
        return exitWith(kExitOk);
    }
    if (request.verb == Verb::Diagnose) {
        ClientStep step;
        step.next = ClientStep::Next::Diagnose;
        return step;
    }
    // A second start hands over before it opens any window, or even a display.
    const auto place = SingleInstance::SocketPlace(kInstanceIdentifier);
    // A problem with the socket place is only a warning: socketPath may still be usable.
    if (!place.problem.empty())
        std::fprintf(stderr, "fernNest: %s\n", place.problem.c_str());
    if (request.verb != Verb::Start)
        return runCommand(request, place.socketPath);
    ClientStep step;
    step.files = fullPaths(request.files);
    step.socketPath = place.socketPath;
    step.placeProblem = place.problem;
    if (!place.socketPath.empty()) {
        // Files are handed over with HandOver's default wait and without reading an answer.
        switch (SingleInstance::HandOver(place.socketPath, step.files)) {
        case Result::Accepted:
            return exitWith(kExitOk);
        case Result::NotAccepted:
            std::fprintf(stderr, "fernNest is running but did not take this command line over.\n");
            // A running instance that refuses the files ends this start with status 2 instead of
            // starting a second tray.
            return exitWith(kExitUsage);
        case Result::NoInstance:
            break;
        }
    }
    step.next = ClientStep::Next::StartTray;
    return step;
}

} // namespace fern
