#include "app/mojo_expansion.h"

#include "app/library_document.h"
#include "dialogs/event_loop.h"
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

} // namespace fern
