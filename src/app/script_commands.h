#pragma once

// What the command line's commands find or do, before it is written out: rows of
// entries or history, a text, or a one-line reason for failing. The running
// program answers them from its own state; the read commands also work on the
// last library when it is not running.

#include "app/command_line.h"

#include <string>
#include <vector>

namespace fern {

class EntryTable;
class HistoryRing;
struct AppSettings;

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

// --list and --search over a table; the search takes its case and field options
// from the settings, as the search dialog does.
ScriptResult ListEntries(const CommandRequest &request, const EntryTable &entries,
                         const AppSettings &settings);
// --history: the used slots, newest first.
ScriptResult ListHistory(const HistoryRing &history);
// The slot of the first entry whose GUID (any letter case) or else title equals
// the key; -1 when none does.
int FindEntry(const EntryTable &entries, const std::string &key);

// --list, --search and --expand on the last library named in the configuration,
// for when the program is not running. Nothing is written.
ScriptResult RunWithoutInstance(const CommandRequest &request);

} // namespace fern
