#pragma once

// The command line for scripts and desktop shortcuts: what a start of the
// program was asked to do, and the usage text that lists it all.

#include "util/text.h"

#include <optional>
#include <string>

namespace fern {

struct CommandRequest {
    enum class Verb {
        Start, // no option: run, or hand the files over to the running instance
        Help,
        Version,
        Diagnose, // which way this session's clipboard would be watched
        Menu,
        Pick,
        AddCurrent,
        Add,
        Copy,
        Set,    // replaces an entry's text
        Delete,
        List,
        Search,
        History,
        Expand,
    };
    Verb verb = Verb::Start;
    StringList files; // Start
    std::string title; // Add
    std::string category; // Add
    std::string tags; // Add
    std::string key; // Copy, Set, Delete: a title or a GUID
    std::string term; // Search
    bool json = false; // List, Search, History
    // Add, Set and Expand: the text read from standard input, carried in the request.
    std::string input;

    // Whether the verb reads its text from standard input.
    bool ReadsInput() const { return verb == Verb::Add || verb == Verb::Set || verb == Verb::Expand; }
    // Whether the verb changes something or needs the running program's state.
    bool NeedsRunningInstance() const;
    // Why the input cannot be taken (zero bytes: binary data, which fernNest does
    // not keep as text, as it refuses such files); nothing when it can.
    std::optional<std::string> InputProblem() const;
};

struct ParsedCommandLine {
    std::optional<CommandRequest> request;
    std::string error; // a usage error, when there is no request
};

// Reads the parameters after the program's name. A request handed over the
// channel may carry its input as "--input TEXT"; a user's command line may not.
ParsedCommandLine ParseCommandLine(const StringList &parameters, bool fromChannel = false);
// The parameters that carry the request over the channel, input included.
StringList EncodeRequest(const CommandRequest &request);

// What --help prints.
std::string UsageText();

// The answer to a command as the start that asked prints it: its exit status,
// standard output, and a one-line reason for standard error.
struct ScriptAnswer {
    int status = 0;
    std::string out;
    std::string error;
};
// The answer as it travels back over the channel, and read again; nothing when
// the bytes are no answer. The answer's output becomes the encoded bytes, not
// copied: a listing may be megabytes.
std::string EncodeAnswer(ScriptAnswer answer);
std::optional<ScriptAnswer> DecodeAnswer(const std::string &bytes);

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitMissing = 1; // no such entry, or no running instance
constexpr int kExitUsage = 2;

} // namespace fern
