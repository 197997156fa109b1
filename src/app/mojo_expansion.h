#pragma once

#include <string>

namespace fern {

class DateTimeFormats;
class Desktop;
class LibraryDocument;
struct AppSettings;

// Outgoing text through the Mojo tags: the built-in ones and file inclusion, then
// the open library's own tags.
class MojoExpansion {
public:
    MojoExpansion(Desktop &desktop, const DateTimeFormats &formats, const AppSettings &settings,
                  LibraryDocument &document);

    std::string ExpandMojoTags(const std::string &text);
    std::string ExpandCustomMojoTags(const std::string &text);
    // Both, built-in first, as every command that sends text out applies them.
    std::string Expand(const std::string &text);

private:
    Desktop &m_desktop;
    const DateTimeFormats &m_formats;
    const AppSettings &m_settings;
    LibraryDocument &m_document;
};

} // namespace fern
