#pragma once

#include "mojo/custom_mojo_tags.h"
#include "monitor/auto_change.h"
#include "util/file_identity.h"

#include <optional>
#include <string>
#include <vector>

namespace fern {

class IniStore;

// The lists the engines read from the current library file at every use: the auto
// change rules and the custom Mojo tags.
struct LibraryLists {
    std::vector<AutoChangeRule> autoChangeRules;
    CustomMojoTags mojoTags;
};

// The library's lists as the file holds them. The file is parsed again only when
// its identity, size or modification time changed since the last read, so the
// engines always see what was last saved without reading a large library for
// every copied text.
class LibraryListsCache {
public:
    // Raises IoError when the file exists but cannot be read.
    const LibraryLists &Get(const std::string &fileName);
    // The lists as last read or taken, without looking at the file.
    const LibraryLists &Cached() const { return m_fileName.empty() ? m_none : m_lists; }
    // Takes the lists from a store that holds what its file holds now (just read,
    // or just flushed), saving the next read.
    void Remember(const IniStore &store);
    // Takes lists read from the file as it is now.
    void Adopt(const std::string &fileName, const FileIdentity &identity, LibraryLists lists);

    static LibraryLists ReadLists(const IniStore &store);

private:
    std::string m_fileName;
    std::optional<FileIdentity> m_identity;
    LibraryLists m_lists;
    const LibraryLists m_none {};
};

} // namespace fern
