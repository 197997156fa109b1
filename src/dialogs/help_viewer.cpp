/*
 * Locates the help's index page among candidate folders and resolves the links and picture
 * addresses of the page being shown. HelpFolders builds the search list from the program's folder,
 * and FindHelpIndex takes the first folder that holds Help/index.html. HelpViewer keeps the
 * current page's path, and both its link clicks and ImagePath resolve addresses against that path
 * through ResolveAgainst. A followed link therefore changes where later relative addresses point.
 */
#include "dialogs/help_viewer.h"

#include "util/paths.h"
#include "util/url.h"
#include "util/system.h"

#include <filesystem>

namespace fern {

std::string ProgramFolder() {
    const std::string program = ProgramFile();
    return program.empty() ? std::string() : AddTrailingBackslash(ExtractFilePath(program));
}

StringList HelpFolders(const std::string &programFolder) {
    StringList folders;
    if (!programFolder.empty()) {
        folders.push_back(programFolder);
        // Goes two levels up from the program folder. For "/usr/bin/" the first parent_path only
        // drops the empty name after the separator, giving /usr/bin, and the second gives /usr, so
        // the result is /usr/share/fernNest.
        const auto installed = (std::filesystem::path(programFolder).parent_path().parent_path()
                                / "share" / "fernNest")
                                   .lexically_normal();
        folders.push_back(AddTrailingBackslash(installed.string()));
    }
#ifdef FERNNEST_DATADIR
    folders.push_back(AddTrailingBackslash(FERNNEST_DATADIR));
#endif
    return folders;
}

std::optional<std::string> FindHelpIndex(const StringList &folders) {
    for (const std::string &folder : folders) {
        const std::string index
            = AddTrailingBackslash(folder) + "Help" + PathSeparator + "index.html";
        if (FileExists(index))
            return index;
    }
    return std::nullopt;
}

std::string ResolveAgainst(const std::string &documentPath, const std::string &href) {
    std::string file = href.substr(0, href.find('#'));
    if (file.starts_with("file://"))
        file = file.substr(7);
    const std::filesystem::path path(file);
    if (path.is_absolute())
        return path.lexically_normal().string();
    return (std::filesystem::path(documentPath).parent_path() / path).lexically_normal().string();
}

HelpViewer::HelpViewer(std::string caption, std::string document,
                       std::function<void(const std::string &)> open)
    : m_caption(std::move(caption))
    , m_document(std::move(document))
    , m_open(std::move(open)) { }

std::optional<std::string> HelpViewer::htmViewerHotClick(const std::string &href) {
    if (IsExternalLink(TrimView(href))) {
        if (m_open)
            m_open(Trimmed(href));
        return std::nullopt;
    }
    const std::string file = ResolveAgainst(m_document, href);
    // A pure fragment link would resolve to the page's folder, so it is refused before the
    // existence check, and the shown page stays as it is.
    if (href.starts_with('#') || !FileExists(file))
        return std::nullopt;
    // Recording the new page makes its own links and pictures resolve against its folder from now
    // on.
    m_document = file;
    return file;
}

std::string HelpViewer::ImagePath(const std::string &address) const {
    return ResolveAgainst(m_document, address);
}

} // namespace fern
