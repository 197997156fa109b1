#pragma once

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

private:
    EventLoop &m_loop;
    const DateTimeFormats &m_formats;
    LibraryDocument &m_document;
};

} // namespace fern
