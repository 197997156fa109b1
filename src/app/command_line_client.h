#pragma once

// What every start of the program does first, before anything heavy is loaded:
// read its command line, answer --help and --version, hand a command or its
// files to the running instance over the channel, and say what is left to do.
// The small client program does only this; the tray program does it too when it
// is started by itself.

#include "app/command_line.h"

#include <string>

namespace fern {

struct ClientStep {
    enum class Next {
        Exit, // done: end with status
        WithoutInstance, // run the read command on the last library (request)
        StartTray, // no instance runs: become it, with the files (as full paths)
        Diagnose, // the tray program says how it would watch the clipboard
    };
    Next next = Next::Exit;
    int status = kExitOk;
    CommandRequest request;
    StringList files;
    std::string socketPath; // where the running instance listens; empty for none
    std::string placeProblem; // what was wrong with the usual place, for a warning
};

// The identifier under which one instance runs per user.
inline constexpr const char *kInstanceIdentifier = "29062023";

// Runs the first part of a start; what it prints goes to stdout and stderr.
// A command's text is read from standard input here.
ClientStep RunClient(const StringList &arguments, const char *version);

// Prints an answer as the start that asked shows it; its exit status.
int PrintAnswer(const ScriptAnswer &answer);

} // namespace fern
