#pragma once

// The command line's commands: what they find or do before it is written out
// (rows of entries or history, a text, or a one-line reason for failing). The
// running program answers them from its own state (ScriptCommands); the read
// commands also work on the last library when it is not running.

#include "app/command_line.h"
#include "util/function_ref.h"

#include <string>
#include <vector>

namespace fern {

class ClipboardMonitor;
class EntryCommands;
class EntryTable;
class HistoryRing;
class LibraryDocument;
class MojoExpansion;
struct AppSettings;
struct ConfigLists;

struct ScriptResult {
    struct EntryRow {
        int slot = -1;
        std::string title, category, tags, guid;
    };
    struct HistoryRow {
        std::string label; // "[date and time] : preview", as the menu shows it
        std::string text;
    };
    enum class Output { None, Entries, History, Text };

    int status = kExitOk;
    std::string error; // one line, for standard error
    Output output = Output::None;
    std::vector<EntryRow> entries;
    std::vector<HistoryRow> history;
    std::string text;

    static ScriptResult Failed(int status, std::string error);
};

// The row of the entry in the slot.
ScriptResult::EntryRow EntryRowOf(const EntryTable &entries, int slot);

// Where rows go as they are found, so a long list is never built whole first.
class RowSink {
public:
    virtual ~RowSink() = default;
    virtual void Entry(const ScriptResult::EntryRow &row) = 0;
    virtual void History(const ScriptResult::HistoryRow &row) = 0;
};

// Keeps the rows in the result, for whoever reads them rather than prints them.
class RowsInResult : public RowSink {
public:
    explicit RowsInResult(ScriptResult &result)
        : m_result(result) { }
    void Entry(const ScriptResult::EntryRow &row) override { m_result.entries.push_back(row); }
    void History(const ScriptResult::HistoryRow &row) override { m_result.history.push_back(row); }

private:
    ScriptResult &m_result;
};

// --list and --search over a table, each row to the sink as it is found; the
// search takes its case and field options from the settings, as the search
// dialog does.
ScriptResult ListEntries(const CommandRequest &request, const EntryTable &entries,
                         const AppSettings &settings, RowSink &rows);
// --history: the used slots, newest first, to the sink.
ScriptResult ListHistory(const HistoryRing &history, RowSink &rows);
// The slot of the first entry whose GUID (any letter case) or else title equals
// the key; -1 when none does.
int FindEntry(const EntryTable &entries, const std::string &key);

// --list, --search and --expand on the last library named in the configuration,
// for when the program is not running. Nothing is written. The rows go to the
// sink as the file is read (the library is never loaded whole); the result
// holds the status, a reason, or --expand's text.
ScriptResult RunWithoutInstance(const CommandRequest &request, RowSink &rows);

// The running program's side: the commands a second start hands over. They run
// at once, as a tick does, even while a dialog is open: none of them opens one,
// and a change takes its own free slot as the keyword catcher's does.
class ScriptCommands {
public:
    struct Parts {
        const AppSettings &settings;
        ConfigLists &lists;
        LibraryDocument &document;
        ClipboardMonitor &monitor;
        MojoExpansion &expansion;
        EntryCommands &entryCommands;
    };
    explicit ScriptCommands(const Parts &parts);

    // --list, --search and --history send their rows to the sink; the other
    // commands' rows (the entry --add made) are in the result.
    ScriptResult Run(const CommandRequest &request, RowSink &rows);
    // A request as it came over the channel: parsed and run. One that does not
    // parse, or is no command for the running program, is answered with why.
    // --menu, --pick and --add-current come back as deferred, for the shell to run
    // after it has answered.
    struct Outcome {
        ScriptResult result;
        bool json = false;
        CommandRequest::Verb deferred = CommandRequest::Verb::Start;
    };
    // Before a request that needs the library runs, ready() is called (the
    // start-up load is taken in).
    Outcome HandleRequest(const StringList &parameters, FunctionRef<void()> ready = [] { });

private:
    ScriptResult addEntry(const CommandRequest &request);
    // Set and Delete: the entry named by the key, changed and saved as --add is.
    ScriptResult changeEntry(const CommandRequest &request);
    // Answers once the change is on disk: in the journal, or else in the library.
    void makeDurable();

    Parts m_;
};

} // namespace fern
