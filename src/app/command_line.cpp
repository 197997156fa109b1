/*
 * Turns command-line words into one CommandRequest, turns a request back into words for the
 * running instance, and frames a script's answer as bytes for the trip back. ParseCommandLine
 * reads the words in a single pass and checks combinations only afterwards. EncodeRequest emits
 * words that ParseCommandLine, with fromChannel set, reads back into the same request, including
 * its input. EncodeAnswer and DecodeAnswer share one layout: a status line, a one-line error, then
 * the raw output. kVerbs is the single table that both parsing and error messages use to map
 * options to verbs.
 */
#include "app/command_line.h"

#include <algorithm>
#include <array>

namespace fern {
namespace {

using Verb = CommandRequest::Verb;

// One row of the option table: takesValue marks verbs whose next word is their argument rather
// than a separate option.
struct VerbName {
    Verb verb;
    const char *option;
    bool takesValue;
};

// Each verb and each option appears once, so verbNamed and optionOf are inverses. Verb::Start has
// no row because it is the absence of any option.
constexpr std::array kVerbs {
    VerbName {Verb::Help, "--help", false},
    VerbName {Verb::Version, "--version", false},
    VerbName {Verb::Diagnose, "--diagnose", false},
    VerbName {Verb::Menu, "--menu", false},
    VerbName {Verb::Pick, "--pick", false},
    VerbName {Verb::AddCurrent, "--add-current", false},
    VerbName {Verb::Add, "--add", true},
    VerbName {Verb::Copy, "--copy", true},
    VerbName {Verb::Set, "--set", true},
    VerbName {Verb::Delete, "--delete", true},
    VerbName {Verb::List, "--list", false},
    VerbName {Verb::Search, "--search", true},
    VerbName {Verb::History, "--history", false},
    VerbName {Verb::Expand, "--expand", false},
};

// The pointer returned points into the constant table, so it stays valid for the whole program.
const VerbName *verbNamed(const std::string &option) {
    for (const VerbName &name : kVerbs) {
        if (option == name.option)
            return &name;
    }
    return nullptr;
}

const char *optionOf(Verb verb) {
    for (const VerbName &name : kVerbs) {
        if (name.verb == verb)
            return name.option;
    }
    // Reached only for Verb::Start, which has no option text.
    return "";
}

// Only these verbs produce rows, so only they accept --json.
bool listsRows(Verb verb) {
    return verb == Verb::List || verb == Verb::Search || verb == Verb::History;
}

} // namespace

// Start, Help, Version, Diagnose, List, Search and Expand return false. List, Search and Expand
// can fall back to reading the last library without the running program.
bool CommandRequest::NeedsRunningInstance() const {
    return verb == Verb::Menu || verb == Verb::Pick || verb == Verb::AddCurrent || verb == Verb::Add
        || verb == Verb::Copy || verb == Verb::Set || verb == Verb::Delete || verb == Verb::History;
}

std::optional<std::string> CommandRequest::InputProblem() const {
    // A single zero byte anywhere rejects the input, and the check applies only to verbs that
    // carry input.
    if (ReadsInput() && input.find('\0') != std::string::npos)
        return "the text on standard input holds zero bytes (binary data); fernNest keeps only "
               "plain text";
    return std::nullopt;
}

// Each word is a file name, a verb, a modifier or an error. A second verb, a missing value or an
// unknown option fails at once. Checks that depend on the whole request run after the loop, so
// option order does not matter: "--json --list" is accepted like "--list --json".
ParsedCommandLine ParseCommandLine(const StringList &parameters, bool fromChannel) {
    CommandRequest request;
    bool verbSeen = false;
    bool inputSeen = false;
    auto fail = [](std::string error) {
        return ParsedCommandLine {std::nullopt, std::move(error)};
    };

    for (size_t i = 0; i < parameters.size(); ++i) {
        const std::string &word = parameters[i];
        // Consumes the following word by advancing i, so the loop skips it. At the end of the list
        // it returns false and leaves the target unchanged. For {"--add", "x"}, i is 0 at --add,
        // value stores "x" and sets i to 1, and the loop ends.
        auto value = [&](std::string &into) -> bool {
            if (i + 1 >= parameters.size())
                return false;
            into = parameters[++i];
            return true;
        };
        // Any word without a leading "--", including single-dash words such as "-x", is taken as a
        // file name.
        if (!word.starts_with("--") || word == "--") {
            if (word == "--") {
                // Everything after is a file, even when it looks like an option.
                request.files.insert(request.files.end(), parameters.begin() + i + 1,
                                     parameters.end());
                break;
            }
            request.files.push_back(word);
            continue;
        }
        if (const VerbName *name = verbNamed(word)) {
            if (verbSeen)
                return fail(std::string("only one command at a time: ") + optionOf(request.verb)
                            + " and " + word);
            verbSeen = true;
            request.verb = name->verb;
            if (name->takesValue) {
                const bool keyed = name->verb == Verb::Copy || name->verb == Verb::Set
                    || name->verb == Verb::Delete;
                // Add's value is its title, Copy, Set and Delete take a key, and the remaining
                // value-taking verb, Search, takes a term.
                std::string &into = name->verb == Verb::Add ? request.title
                    : keyed                                 ? request.key
                                                            : request.term;
                if (!value(into))
                    return fail(word + " needs a value");
            }
            continue;
        }
        if (word == "--category" || word == "--tags") {
            // A repeated --category or --tags silently replaces the earlier value.
            if (!value(word == "--category" ? request.category : request.tags))
                return fail(word + " needs a value");
            continue;
        }
        if (word == "--json") {
            request.json = true;
            continue;
        }
        // On a user's command line --input is not recognised here and falls through to "unknown
        // option".
        if (word == "--input" && fromChannel) {
            if (!value(request.input))
                return fail("--input needs a value");
            inputSeen = true;
            continue;
        }
        return fail("unknown option " + word);
    }

    // Files go only with Start; any other verb that collected stray words is rejected.
    if (request.verb != Verb::Start && !request.files.empty())
        return fail(std::string(optionOf(request.verb)) + " takes no file names");
    if ((!request.category.empty() || !request.tags.empty()) && request.verb != Verb::Add)
        return fail("--category and --tags go with --add");
    if (request.json && !listsRows(request.verb))
        return fail("--json goes with --list, --search or --history");
    // A title made only of characters TrimView removes counts as blank; the title itself is stored
    // untrimmed.
    if (request.verb == Verb::Add && TrimView(request.title).empty())
        return fail("--add needs a title that is not blank");
    if ((request.verb == Verb::Copy || request.verb == Verb::Set || request.verb == Verb::Delete)
        && request.key.empty())
        return fail(std::string(optionOf(request.verb)) + " needs a title or a GUID");
    // Only an empty term fails; a term of spaces is accepted because it is not trimmed.
    if (request.verb == Verb::Search && request.term.empty())
        return fail("--search needs a term that is not empty");
    if (inputSeen && !request.ReadsInput())
        return fail("--input goes with --add, --set or --expand");
    return {std::move(request), {}};
}

// The verb's option comes first, followed by its value, its modifiers and then input. This is the
// order ParseCommandLine expects from the channel. File names are never carried.
StringList EncodeRequest(const CommandRequest &request) {
    StringList parameters {optionOf(request.verb)};
    switch (request.verb) {
    case Verb::Add:
        parameters.push_back(request.title);
        if (!request.category.empty())
            parameters.insert(parameters.end(), {"--category", request.category});
        if (!request.tags.empty())
            parameters.insert(parameters.end(), {"--tags", request.tags});
        break;
    case Verb::Copy:
    case Verb::Set:
    case Verb::Delete:
        parameters.push_back(request.key);
        break;
    case Verb::Search:
        parameters.push_back(request.term);
        break;
    default:
        break;
    }
    if (request.json)
        parameters.push_back("--json");
    // Input is always sent for Add, Set and Expand, even when empty, so the receiving side sees
    // the same request.
    if (request.ReadsInput())
        parameters.insert(parameters.end(), {"--input", request.input});
    return parameters;
}

// Taking the answer by value lets its output be moved into the result instead of copied. Line
// breaks in the error become spaces, so the second newline always marks where output begins: {1,
// "", "no\nentry"} becomes "1\nno entry\n".
std::string EncodeAnswer(ScriptAnswer answer) {
    std::string &error = answer.error;
    std::replace_if(
        error.begin(), error.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    answer.out.insert(0, std::to_string(answer.status) + "\n" + error + "\n");
    return std::move(answer.out);
}

// The first newline ends the status and the second ends the error. Everything after that is output
// verbatim, newlines included. Missing newlines or a status ParsePlainNumber rejects give nothing.
std::optional<ScriptAnswer> DecodeAnswer(const std::string &bytes) {
    const size_t statusEnd = bytes.find('\n');
    if (statusEnd == std::string::npos)
        return std::nullopt;
    const size_t errorEnd = bytes.find('\n', statusEnd + 1);
    const auto status = ParsePlainNumber(std::string_view(bytes).substr(0, statusEnd), kExitUsage);
    if (errorEnd == std::string::npos || !status)
        return std::nullopt;
    // Field order is status, out, error: out is the tail after the second newline, and error is
    // what lies between the two newlines.
    return ScriptAnswer {static_cast<int>(*status), bytes.substr(errorEnd + 1),
                         bytes.substr(statusEnd + 1, errorEnd - statusEnd - 1)};
}

std::string UsageText() {
    return "Usage: fernNest [FILE.fernNest]\n"
           "       fernNest COMMAND [OPTIONS]\n"
           "\n"
           "Without a command, fernNest starts in the system tray and opens the library\n"
           "FILE, or the last one. When it runs already, the file is handed to it.\n"
           "\n"
           "Commands for the running fernNest (a desktop shortcut can run them):\n"
           "  --menu                  open the tray menu at the mouse pointer\n"
           "  --pick                  open the picker: type to find a text, Enter pastes it\n"
           "  --add-current           add the clipboard's text, with the entry editor\n"
           "  --add TITLE [--category NAME] [--tags TAGS]\n"
           "                          add an entry whose text is read from standard input\n"
           "  --copy TITLE-OR-GUID    put the entry's text, tags expanded, on the clipboard\n"
           "  --set TITLE-OR-GUID     replace the entry's text by standard input\n"
           "  --delete TITLE-OR-GUID  delete the entry\n"
           "  --history [--json]      the clipboard history, newest first\n"
           "\n"
           "Commands that also work when fernNest is not running (on the last library):\n"
           "  --list [--json]         every entry: title, category, tags, GUID\n"
           "  --search TERM [--json]  the entries that hold TERM, with the search\n"
           "                          dialog's rules (case and fields from the settings)\n"
           "  --expand                standard input through the Mojo tags to standard output\n"
           "\n"
           "  --help                  this text\n"
           "  --version               the program's version\n"
           "  --diagnose              how this session's clipboard would be watched\n"
           "\n"
           "Output is UTF-8: one line per row, its fields separated by tabs (a tab, line\n"
           "break or backslash inside a field is written \\t, \\n, \\r or \\\\), or with\n"
           "--json an array of objects. Exit status: 0 done; 1 not done (no such entry,\n"
           "fernNest not running or not answering, the library unreadable or full);\n"
           "2 a usage error or input that cannot be taken (over 16 MB, binary data).\n";
}

} // namespace fern
