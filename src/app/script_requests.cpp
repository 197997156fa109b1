// The main object's side of the command line: the commands a second start hands
// over. They run at once, as a tick does, even while a dialog is open: none of
// them opens one, and a change takes its own free slot as the keyword catcher's does.

#include "app/script_commands.h"
#include "app/tfrm_main.h"
#include "library/entry_table.h"
#include "util/system.h"

#include <algorithm>
#include <exception>

namespace fern {

ScriptResult TfrmMain::RunScriptCommand(const CommandRequest &request) {
    using Verb = CommandRequest::Verb;
    switch (request.verb) {
    case Verb::List:
    case Verb::Search:
        return ListEntries(request, m_document.Entries(), m_settings);
    case Verb::History:
        return ListHistory(m_monitor.History());
    case Verb::Expand: {
        ScriptResult result;
        result.output = ScriptResult::Output::Text;
        result.text = m_expansion.Expand(request.input);
        return result;
    }
    case Verb::Copy: {
        const int slot = FindEntry(m_document.Entries(), request.key);
        if (slot < 0)
            return ScriptResult::Failed(kExitMissing,
                                        "no entry has the title or GUID \"" + request.key + "\"");
        m_entryCommands.mnuCopyToItemClick(slot);
        return {};
    }
    case Verb::Add:
        return addEntry(request);
    default:
        return ScriptResult::Failed(
            kExitUsage,
            "not a command for the running program: "
                + std::string(request.verb == Verb::Start ? "no option" : "--help and --version"));
    }
}

TfrmMain::RequestOutcome TfrmMain::HandleRequest(const StringList &parameters) {
    using Verb = CommandRequest::Verb;
    const ParsedCommandLine parsed = ParseCommandLine(parameters, true);
    if (!parsed.request)
        return {ScriptResult::Failed(kExitUsage, parsed.error)};
    const CommandRequest &request = *parsed.request;
    if (request.verb == Verb::Menu || request.verb == Verb::AddCurrent)
        return {{}, false, request.verb};
    try {
        return {RunScriptCommand(request), request.json};
    } catch (const std::exception &error) {
        return {ScriptResult::Failed(kExitMissing, error.what())};
    }
}

ScriptResult TfrmMain::addEntry(const CommandRequest &request) {
    const int slot = m_document.FindFreeSlot();
    if (slot < 0)
        return ScriptResult::Failed(kExitMissing, "the library is full: no free entry is left");
    const LineList lines = LineList::FromText(TrimView(request.input));
    m_document.EditEntry(slot, [&](ClipEntry &entry) {
        entry.Fill(request.title, 1, lines.View(), request.category, request.tags,
                   CreateGuidText());
    });
    // A new category joins the list, so the entry shows under it in the menus.
    StringList &categories = m_lists.Categories;
    if (!request.category.empty()
        && std::none_of(categories.begin(), categories.end(), [&request](const std::string &known) {
               return SameText(known, request.category);
           }))
        categories.push_back(request.category);
    m_document.AutoSaveStep();
    ScriptResult result;
    result.output = ScriptResult::Output::Entries;
    const ClipEntry &entry = m_document.Entries()[slot];
    result.entries.push_back({slot, std::string(entry.Title()), std::string(entry.Category()),
                              std::string(entry.Tags()), std::string(entry.GUID())});
    return result;
}

} // namespace fern
