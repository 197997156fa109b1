#include "app/mojo_expansion.h"

#include "app/library_document.h"
#include "dialogs/desktop.h"
#include "library/app_settings.h"
#include "mojo/custom_mojo_tags.h"
#include "mojo/mojo_expander.h"

namespace fern {

MojoExpansion::MojoExpansion(Desktop &desktop, const DateTimeFormats &formats,
                             const AppSettings &settings, LibraryDocument &document)
    : m_desktop(desktop)
    , m_formats(formats)
    , m_settings(settings)
    , m_document(document) { }

std::string MojoExpansion::ExpandMojoTags(const std::string &text) {
    const MojoEnvironment environment {m_desktop.Now(), m_formats, m_settings.LibraryFileName,
                                       [this] { m_desktop.ProcessEvents(); }};
    return fern::ExpandMojoTags(text, environment);
}

std::string MojoExpansion::ExpandCustomMojoTags(const std::string &text) {
    return fern::ExpandCustomMojoTags(text, m_document.Lists().mojoTags);
}

std::string MojoExpansion::Expand(const std::string &text) {
    return ExpandCustomMojoTags(ExpandMojoTags(text));
}

} // namespace fern
