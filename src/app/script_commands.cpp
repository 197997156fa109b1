/*
 * Builds ScriptResult values for the command-line verbs from an entry table, from a history ring,
 * or, when no instance runs, from the library named in the configuration file. ListEntries either
 * runs a search with the settings' case and field options or lists every used slot in slot order.
 * ListHistory walks the ring backwards from the newest index. RunWithoutInstance reads the
 * settings and then the library, hands the result to ListEntries or to tag expansion, and turns
 * any IoError into a failed result.
 */
#include "app/script_commands.h"

#include "library/app_settings.h"
#include "library/entry_search.h"
#include "library/entry_table.h"
#include "library/ini_store.h"
#include "library/library_file.h"
#include "mojo/custom_mojo_tags.h"
#include "mojo/mojo_expander.h"
#include "monitor/history_ring.h"
#include "util/io_error.h"
#include "util/paths.h"

#include <chrono>
#include <memory>

namespace fern {
namespace {

using Verb = CommandRequest::Verb;

// Precondition: slot must be a valid index into entries, because no range or in-use check is made
// here.
ScriptResult::EntryRow rowOf(const EntryTable &entries, int slot) {
    const ClipEntry &entry = entries[slot];
    return {slot, std::string(entry.Title()), std::string(entry.Category()),
            std::string(entry.Tags()), std::string(entry.GUID())};
}

} // namespace

ScriptResult ScriptResult::Failed(int status, std::string error) {
    ScriptResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

ScriptResult ListEntries(const CommandRequest &request, const EntryTable &entries,
                         const AppSettings &settings) {
    ScriptResult result;
    result.output = ScriptResult::Output::Entries;
    if (request.verb == Verb::Search) {
        const SearchQuery query {request.term, settings.SearchCaseSensitive, settings.Field_Title,
                                 settings.Field_Tag, settings.Field_Content};
        for (const int slot : SearchEntries(entries, query))
            result.entries.push_back(rowOf(entries, slot));
        return result;
    }
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        if (entries[slot].InUse())
            result.entries.push_back(rowOf(entries, slot));
    }
    return result;
}

ScriptResult ListHistory(const HistoryRing &history) {
    ScriptResult result;
    result.output = ScriptResult::Output::History;
    const int newest = history.HistoryIndex();
    // A negative index means nothing has been recorded yet, and the result is an empty History
    // list.
    if (newest < 0)
        return result;
    for (int age = 0; age < HistoryRing::kSlotCount; ++age) {
        // Adding kSlotCount before the modulo keeps the index non-negative: with 10 slots and
        // newest 2, ages 0 to 9 visit slots 2, 1, 0, 9, 8, and so on down to 3.
        const int slot = (newest - age + HistoryRing::kSlotCount) % HistoryRing::kSlotCount;
        const HistoryItem &item = history[slot];
        if (item.Used)
            result.history.push_back({item.Label, std::string(item.Text.View().Joined())});
    }
    return result;
}

int FindEntry(const EntryTable &entries, const std::string &key) {
    // GUIDs are compared after ASCII upper-casing on both sides, while titles must match exactly.
    const std::string upperKey = AsciiUpperCase(key);
    int titled = -1;
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        const ClipEntry &entry = entries[slot];
        if (!entry.InUse())
            continue;
        // A GUID match returns at once, even when an earlier slot already had the key as its
        // title; otherwise the lowest title match is kept.
        if (AsciiUpperCase(entry.GUID()) == upperKey)
            return slot;
        if (titled < 0 && entry.Title() == key)
            titled = slot;
    }
    return titled;
}

ScriptResult RunWithoutInstance(const CommandRequest &request) {
    AppSettings settings;
    ConfigLists lists;
    LocateConfigFile(settings);
    try {
        const IniStore config(settings.ConfigFile);
        ReadAppSettings(config, settings, lists);
        const std::string &fileName = settings.LastFile;
        // Without a library the built-in tags still expand.
        const bool present = FileExists(fileName);
        // Only Expand can go on without a library file; List and Search fail here with
        // kExitMissing.
        if (!present && request.verb != Verb::Expand)
            return ScriptResult::Failed(kExitMissing,
                                        "the library " + fileName + " does not exist");
        const IniStore store(present ? fileName : std::string());
        // The bytes are checked before any use, so a file that is not a library fails as an
        // IoError and ends as kExitMissing below.
        if (const auto reason = WhyNotALibrary(store.SourceBytes()))
            throw IoError(fileName, *reason);
        if (request.verb == Verb::Expand) {
            const DateTimeFormats formats;
            // The environment uses the current time and default-constructed formats, and its
            // callback does nothing.
            const MojoEnvironment environment {std::chrono::system_clock::now(), formats, fileName,
                                               [] {}};
            ScriptResult result;
            result.output = ScriptResult::Output::Text;
            // Built-in tags expand first, then the library's custom tags expand in that result.
            result.text = ExpandCustomMojoTags(ExpandMojoTags(request.input, environment),
                                               ReadCustomMojoTags(store));
            return result;
        }
        const auto entries = std::make_unique<EntryTable>();
        ReadLibrary(store, *entries);
        // A store damaged during reading means the file changed mid-read, and the half-read table
        // is discarded by throwing.
        if (store.Damaged())
            throw IoError(fileName, "another program changed the file while it was being read");
        return ListEntries(request, *entries, settings);
    } catch (const IoError &error) {
        return ScriptResult::Failed(kExitMissing, error.what());
    }
}

} // namespace fern
