/*
 * Runs script commands either on a running instance's live document, history and settings
 * (ScriptCommands), or directly on the last library file when none runs (RunWithoutInstance). Both
 * push entries or history rows into a RowSink one at a time rather than collecting them.
 * HandleRequest is the entry point for channel requests. It parses with --input allowed, returns
 * the window verbs to its caller, runs the rest, and turns the RowWriter's streamed text into the
 * answer. Changes go through the document and are answered only after makeDurable has saved them
 * when auto-save is on.
 */
#include "app/command_line_commands.h"

#include "app/command_line_output.h"

#include "app/clipboard_monitor.h"
#include "app/entry_commands.h"
#include "app/library_document.h"
#include "app/mojo_expansion.h"

#include "library/app_settings.h"
#include "library/entry_search.h"
#include "library/entry_table.h"
#include "library/ini_store.h"
#include "library/library_file.h"
#include "mojo/outgoing_text.h"
#include "monitor/history_ring.h"
#include "util/io_error.h"
#include "util/paths.h"
#include "util/system.h"

#include <chrono>
#include <memory>

namespace fern {
namespace {

using Verb = CommandRequest::Verb;

} // namespace

// Copies the entry's fields into owned strings, so the row outlives later edits to the table.
ScriptResult::EntryRow EntryRowOf(const EntryTable &entries, int slot) {
    const ClipEntry &entry = entries[slot];
    return {slot, std::string(entry.Title()), std::string(entry.Category()),
            std::string(entry.Tags()), std::string(entry.GUID())};
}

ScriptResult ScriptResult::Failed(int status, std::string error) {
    ScriptResult result;
    result.status = status;
    result.error = std::move(error);
    return result;
}

// Search applies the settings' case and field choices; List visits every in-use slot in slot
// order.
ScriptResult ListEntries(const CommandRequest &request, const EntryTable &entries,
                         const AppSettings &settings, RowSink &rows) {
    ScriptResult result;
    result.output = ScriptResult::Output::Entries;
    if (request.verb == Verb::Search) {
        const SearchQuery query {request.term, settings.SearchCaseSensitive, settings.Field_Title,
                                 settings.Field_Tag, settings.Field_Content};
        for (const int slot : SearchEntries(entries, query))
            rows.Entry(EntryRowOf(entries, slot));
        return result;
    }
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        if (entries[slot].InUse())
            rows.Entry(EntryRowOf(entries, slot));
    }
    return result;
}

// Rows come newest first. The index wraps, so with newest 2 the slots visited are 2, 1, 0, then
// the last slot downwards. Unused slots are skipped.
ScriptResult ListHistory(const HistoryRing &history, RowSink &rows) {
    ScriptResult result;
    result.output = ScriptResult::Output::History;
    const int newest = history.HistoryIndex();
    // A negative index means nothing has been recorded yet, so the listing is empty.
    if (newest < 0)
        return result;
    for (int age = 0; age < HistoryRing::kSlotCount; ++age) {
        const int slot = (newest - age + HistoryRing::kSlotCount) % HistoryRing::kSlotCount;
        const HistoryItem &item = history[slot];
        if (item.Used)
            rows.History({item.Label, std::string(item.Text.View().Joined())});
    }
    return result;
}

// A GUID match returns immediately; otherwise the first in-use slot whose title equals the key
// wins. If slot 3 has title "k" and slot 7 has GUID "k", the result is 7. No match gives -1.
int FindEntry(const EntryTable &entries, const std::string &key) {
    int titled = -1;
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        const ClipEntry &entry = entries[slot];
        if (!entry.InUse())
            continue;
        if (SameText(entry.GUID(), key))
            return slot;
        if (titled < 0 && entry.Title() == key)
            titled = slot;
    }
    return titled;
}

// Reads the settings to find the last library, then reads that library from disk. IoError and
// ExpansionTooLarge become status 1 with their message.
ScriptResult RunWithoutInstance(const CommandRequest &request, RowSink &rows) {
    AppSettings settings;
    ConfigLists lists;
    LocateConfigFile(settings);
    try {
        const IniStore config(settings.ConfigFile);
        ReadAppSettings(config, settings, lists);
        const std::string &fileName = settings.LastFile;
        // Without a library the built-in tags still expand.
        const bool present = FileExists(fileName);
        if (!present && request.verb != Verb::Expand)
            return ScriptResult::Failed(kExitMissing,
                                        "the library " + fileName + " does not exist");
        const IniStore store(present ? fileName : std::string());
        // A file that is not a library is reported through the same IoError path as an unreadable
        // one.
        if (const auto reason = WhyNotALibrary(store.SourceBytes()))
            throw IoError(fileName, *reason);
        if (request.verb == Verb::Expand) {
            const DateTimeFormats formats;
            // Expansion uses the current time, default date formats, the library name and a
            // callback that does nothing.
            const MojoEnvironment environment {std::chrono::system_clock::now(), formats, fileName,
                                               [] {}};
            ScriptResult result;
            result.output = ScriptResult::Output::Text;
            result.text
                = ExpandOutgoingText(request.input, environment, ReadCustomMojoTags(store));
            return result;
        }
        const SearchQuery query {request.term, settings.SearchCaseSensitive, settings.Field_Title,
                                 settings.Field_Tag, settings.Field_Content};
        const EntryMatcher matcher(query);
        const bool searching = request.verb == Verb::Search;
        // One row is reused for every entry, so assign overwrites each field while keeping the
        // strings' capacity.
        ScriptResult::EntryRow row;
        // Lets VisitLibraryEntries skip entries whose raw bytes cannot match before parsing them;
        // when listing, every entry passes.
        const auto mayHold = [&](std::string_view bytes) {
            return !searching || matcher.MayMatch(bytes);
        };
        VisitLibraryEntries(
            store,
            [&](const EntryView &entry) {
                // Rows read before another program cut the file short were whole;
                // none is written from what came after.
                store.CheckWhole();
                if (searching && !matcher.Matches(entry.title, entry.tags, entry.lines))
                    return;
                row.slot = entry.slot;
                row.title.assign(entry.title);
                row.category.assign(entry.category);
                row.tags.assign(entry.tags);
                row.guid.assign(entry.guid);
                rows.Entry(row);
            },
            mayHold);
        // Checked once more after the visit, which catches a file cut short after its last row.
        store.CheckWhole();
        ScriptResult result;
        result.output = ScriptResult::Output::Entries;
        return result;
    } catch (const IoError &error) {
        return ScriptResult::Failed(kExitMissing, error.what());
    } catch (const ExpansionTooLarge &error) {
        return ScriptResult::Failed(kExitMissing, error.what());
    }
}

ScriptCommands::ScriptCommands(const Parts &parts)
    : m_(parts) { }

// Listing verbs stream into rows. Copy, Add, Set and Delete act on the live document, and each
// missing key gives status 1.
ScriptResult ScriptCommands::Run(const CommandRequest &request, RowSink &rows) {
    using Verb = CommandRequest::Verb;
    switch (request.verb) {
    case Verb::List:
    case Verb::Search:
        return ListEntries(request, m_.document.Entries(), m_.settings, rows);
    case Verb::History:
        return ListHistory(m_.monitor.History(), rows);
    case Verb::Expand: {
        ScriptResult result;
        result.output = ScriptResult::Output::Text;
        result.text = m_.expansion.Expand(request.input);
        return result;
    }
    case Verb::Copy: {
        const int slot = FindEntry(m_.document.Entries(), request.key);
        if (slot < 0)
            return ScriptResult::Failed(kExitMissing,
                                        "no entry has the title or GUID \"" + request.key + "\"");
        // Copy goes through the same handler as the menu item and answers with an empty result,
        // status 0.
        m_.entryCommands.mnuCopyToItemClick(slot);
        return {};
    }
    case Verb::Add:
        return addEntry(request);
    case Verb::Set:
    case Verb::Delete:
        return changeEntry(request);
    // Start, Help, Version and Diagnose land here. Menu, Pick and AddCurrent are returned by
    // HandleRequest before Run is called.
    default:
        return ScriptResult::Failed(
            kExitUsage,
            "not a command for the running program: "
                + std::string(request.verb == Verb::Start ? "no option" : "--help and --version"));
    }
}

// Any std::exception raised while running becomes status 1 with its message, so a failing command
// still gets an answer.
ScriptCommands::Outcome ScriptCommands::HandleRequest(const StringList &parameters,
                                                      FunctionRef<void()> ready) {
    using Verb = CommandRequest::Verb;
    const ParsedCommandLine parsed = ParseCommandLine(parameters, true);
    if (!parsed.request)
        return {ScriptResult::Failed(kExitUsage, parsed.error)};
    const CommandRequest &request = *parsed.request;
    // Window commands return at once with their verb for the caller to act on; ready is not called
    // for them.
    if (request.verb == Verb::Menu || request.verb == Verb::Pick || request.verb == Verb::AddCurrent)
        return {{}, false, request.verb};
    // The zero-byte check runs here too, before ready, on the request as it arrived over the
    // channel.
    if (const auto problem = request.InputProblem())
        return {ScriptResult::Failed(kExitUsage, *problem)};
    try {
        ready();
        // Listed rows go straight into the answer's text: 100,000 of them are
        // never also held as rows.
        std::string text;
        const auto append = [&text](std::string_view bytes) { text.append(bytes); };
        RowWriter writer(request.json, append);
        ScriptResult result = Run(request, writer);
        // For listing verbs, Finish completes the writer's output and the accumulated text
        // replaces any rows. Add, Set and Delete keep their rows in result.entries.
        if (request.verb == Verb::List || request.verb == Verb::Search
            || request.verb == Verb::History) {
            writer.Finish();
            result.output = ScriptResult::Output::Text;
            result.text = std::move(text);
        }
        return {std::move(result), request.json};
    } catch (const std::exception &error) {
        return {ScriptResult::Failed(kExitMissing, error.what())};
    }
}

ScriptResult ScriptCommands::addEntry(const CommandRequest &request) {
    // A negative slot means no free entry remains.
    const int slot = m_.document.FindFreeSlot();
    if (slot < 0)
        return ScriptResult::Failed(kExitMissing, "the library is full: no free entry is left");
    // The input is trimmed before being split into lines, so leading and trailing blank lines are
    // dropped.
    const LineList lines = LineList::FromText(TrimView(request.input));
    // As the file will hold them, so the answer names what --list finds later.
    const std::string category = SingleLineText(request.category);
    m_.document.EditEntry(slot, [&](ClipEntry &entry) {
        entry.Fill(SingleLineText(request.title), 1, lines.View(), category,
                   SingleLineText(request.tags), CreateGuidText());
    });
    // A new category joins the list, so the entry shows under it in the menus.
    AddTextIfNew(m_.lists.Categories, category);
    makeDurable();
    ScriptResult result;
    result.output = ScriptResult::Output::Entries;
    result.entries.push_back(EntryRowOf(m_.document.Entries(), slot));
    return result;
}

ScriptResult ScriptCommands::changeEntry(const CommandRequest &request) {
    const int slot = FindEntry(m_.document.Entries(), request.key);
    if (slot < 0)
        return ScriptResult::Failed(kExitMissing,
                                    "no entry has the title or GUID \"" + request.key + "\"");
    ScriptResult result;
    result.output = ScriptResult::Output::Entries;
    if (request.verb == CommandRequest::Verb::Delete) {
        // The row is taken before deletion because afterwards the slot no longer holds the entry.
        result.entries.push_back(EntryRowOf(m_.document.Entries(), slot));
        m_.document.DeleteEntry(slot);
    } else {
        const LineList lines = LineList::FromText(TrimView(request.input));
        m_.document.EditEntry(slot, [&](ClipEntry &entry) { entry.SetClip(lines.View()); });
        // The row is read after the edit, so the answer reflects the stored entry.
        result.entries.push_back(EntryRowOf(m_.document.Entries(), slot));
    }
    makeDurable();
    return result;
}

// AutoSaveStep always runs. Only with auto-save on, and only if the change is not yet durable,
// does this block in WaitForSave until it is.
void ScriptCommands::makeDurable() {
    m_.document.AutoSaveStep();
    // Answered only once the change is on disk: in the journal of changes, or
    // else in the library itself.
    if (m_.settings.AutoSave && !m_.document.ChangesAreDurable())
        m_.document.WaitForSave();
}

} // namespace fern
