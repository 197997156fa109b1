/*
 * Keeps the auto change rules and custom Mojo tags of one library file, parsing the file again
 * only when its name or identity differs from what was last taken. Get compares the file's
 * identity now with the one kept. Adopt and Remember set lists, name and identity from what the
 * caller already holds, so the next Get on an unchanged file does not parse it.
 */
#include "app/library_lists_cache.h"

#include "library/ini_lists.h"
#include "library/ini_store.h"

namespace fern {

LibraryLists LibraryListsCache::ReadLists(const IniStore &store) {
    LibraryLists lists;
    StringList items;
    ReadCountedList(store, "AutoChange", items, "");
    // Items that do not parse as a rule are dropped without notice.
    for (const std::string &item : items) {
        if (auto rule = ParseAutoChangeRule(item))
            lists.autoChangeRules.push_back(std::move(*rule));
    }
    lists.mojoTags = ReadCustomMojoTags(store);
    return lists;
}

const LibraryLists &LibraryListsCache::Get(const std::string &fileName) {
    const auto identity = FileIdentity::Of(fileName);
    if (!identity) {
        // With the identity cleared, a file that appears again is always read anew, since its
        // identity can no longer match.
        m_identity.reset();
        return m_none; // no file: no rules, no tags
    }
    if (identity != m_identity || fileName != m_fileName) {
        const IniStore store(fileName);
        m_lists = ReadLists(store);
        m_identity = identity;
        m_fileName = fileName;
    }
    return m_lists;
}

void LibraryListsCache::Adopt(const std::string &fileName, const FileIdentity &identity,
                              LibraryLists lists) {
    m_lists = std::move(lists);
    m_identity = identity;
    m_fileName = fileName;
}

void LibraryListsCache::Remember(const IniStore &store) {
    const auto identity = FileIdentity::Of(store.FileName());
    // A store whose file does not exist leaves the cache as it was.
    if (!identity)
        return;
    m_lists = ReadLists(store);
    m_identity = identity;
    m_fileName = store.FileName();
}

} // namespace fern
