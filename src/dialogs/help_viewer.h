#pragma once

// The help viewer's rules: where the help starts, which links leave it for the
// system's handlers, and how a page's links and pictures are found on disk.

#include "util/text.h"

#include <functional>
#include <optional>
#include <string>

namespace fern {

// The folder of the running program's file, with a trailing separator.
std::string ProgramFolder();
// The folders the help is looked for in, in order: beside the program, then
// the data folder of an installation (share/fernNest beside the program's bin/),
// then the one the build was configured to install to.
StringList HelpFolders(const std::string &programFolder);
// Help/index.html in the first of the folders that holds one.
std::optional<std::string> FindHelpIndex(const StringList &folders);

// A link or picture address as a file: a full path as it is, anything else
// against the page's folder; a fragment ("#part") is not part of the file.
std::string ResolveAgainst(const std::string &documentPath, const std::string &href);

// The help viewer's model: the page it shows and what a click on a link does.
class HelpViewer {
public:
    HelpViewer(std::string caption, std::string document,
               std::function<void(const std::string &)> open);

    const std::string &Caption() const { return m_caption; }
    // The full path of the page shown.
    const std::string &Document() const { return m_document; }

    // A click on a link: an external address goes to the system's handler and
    // the page stays; a local page that exists becomes the one shown. The file
    // to show now, or nothing.
    std::optional<std::string> htmViewerHotClick(const std::string &href);
    // Where a picture of the page is on disk.
    std::string ImagePath(const std::string &address) const;

private:
    std::string m_caption;
    std::string m_document;
    std::function<void(const std::string &)> m_open;
};

} // namespace fern
