#pragma once

#include <optional>
#include <string>

namespace fern {

class DateTimeFormats;
class EventLoop;
class LibraryDocument;

// Outgoing text through the Mojo tags of the open library: the built-in ones and
// file inclusion, then the library's own tags.
class MojoExpansion {
public:
    MojoExpansion(EventLoop &loop, const DateTimeFormats &formats, LibraryDocument &document);

    std::string Expand(const std::string &text);
    // The text of the entry in the slot as one string, expanded; nothing when the
    // slot holds no entry (it may have been emptied while a dialog was open).
    std::optional<std::string> EntryText(int slot);

private:
    EventLoop &m_loop;
    const DateTimeFormats &m_formats;
    LibraryDocument &m_document;
};

// The entry's text as an export writes it: expanded, every line (the last
// included) ended by the platform's line break; nothing when the slot is empty.
std::optional<std::string> ExportedEntryText(MojoExpansion &expansion, int slot);

} // namespace fern
