/*
 * Expands outgoing text with the Mojo tags. Expand bundles the loop's current time, the date
 * formats, the library's file name and a callback that runs pending events, then passes them with
 * the library's custom tags to ExpandOutgoingText. EntryText feeds a slot's clip text through
 * Expand, and ExportedEntryText reshapes that result line by line.
 */
#include "app/mojo_expansion.h"

#include "app/library_document.h"
#include "dialogs/event_loop.h"
#include "library/entry_table.h"
#include "mojo/outgoing_text.h"

namespace fern {

MojoExpansion::MojoExpansion(EventLoop &loop, const DateTimeFormats &formats,
                             LibraryDocument &document)
    : m_loop(loop)
    , m_formats(formats)
    , m_document(document) { }

std::string MojoExpansion::Expand(const std::string &text) {
    const MojoEnvironment environment {m_loop.Now(), m_formats, m_document.FileName(),
                                       [this] { m_loop.ProcessEvents(); }};
    // A copy: file inclusion lets the event loop run, and a tick inside it may
    // read the library's lists again.
    const CustomMojoTags tags = m_document.CurrentLists().mojoTags;
    return ExpandOutgoingText(text, environment, tags);
}

std::optional<std::string> ExportedEntryText(MojoExpansion &expansion, int slot) {
    const auto text = expansion.EntryText(slot);
    if (!text)
        return std::nullopt;
    // Splitting into lines and joining again gives every line the ending JoinLines writes,
    // whatever breaks the expanded text held.
    return JoinLines(TextLines(*text));
}

std::optional<std::string> MojoExpansion::EntryText(int slot) {
    const EntryTable &entries = m_document.Entries();
    // Out-of-range slots are checked before indexing, so they give nothing like an empty slot
    // does.
    if (slot < 0 || slot >= EntryTable::kSlotCount || !entries[slot].InUse())
        return std::nullopt;
    return Expand(entries[slot].Clip().Text());
}

} // namespace fern
