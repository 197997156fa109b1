#include "app/library_lists_cache.h"

#include "library/ini_lists.h"
#include "library/ini_store.h"

#include <sys/stat.h>

namespace fern {

std::optional<LibraryListsCache::Identity>
LibraryListsCache::identify(const std::string &fileName) {
    struct stat info { };
    if (fileName.empty() || ::stat(fileName.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return Identity {fileName, static_cast<uint64_t>(info.st_dev),
                     static_cast<uint64_t>(info.st_ino), static_cast<int64_t>(info.st_size),
                     static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

LibraryLists LibraryListsCache::ReadLists(const IniStore &store) {
    LibraryLists lists;
    StringList items;
    ReadCountedList(store, "AutoChange", items, "");
    for (const std::string &item : items) {
        if (auto rule = ParseAutoChangeRule(item))
            lists.autoChangeRules.push_back(std::move(*rule));
    }
    lists.mojoTags = ReadCustomMojoTags(store);
    return lists;
}

const LibraryLists &LibraryListsCache::Get(const std::string &fileName) {
    const auto identity = identify(fileName);
    if (!identity) {
        m_identity.reset();
        return m_none; // no file: no rules, no tags
    }
    if (identity != m_identity) {
        const IniStore store(fileName);
        m_lists = ReadLists(store);
        m_identity = identity;
    }
    return m_lists;
}

void LibraryListsCache::Remember(const IniStore &store) {
    const auto identity = identify(store.FileName());
    if (!identity)
        return;
    m_lists = ReadLists(store);
    m_identity = identity;
}

} // namespace fern
