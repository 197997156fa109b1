#include "library/entry_search.h"

#include "library/entry_table.h"
#include "util/text.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace fern {
namespace {

struct FoldedHash {
    size_t operator()(char c) const { return static_cast<unsigned char>(AsciiUpperChar(c)); }
};
struct FoldedEqual {
    bool operator()(char a, char b) const { return AsciiUpperChar(a) == AsciiUpperChar(b); }
};

// One term prepared once for every field: a skip table instead of upper-casing
// each field, so a long term or a 10 MB text costs one pass.
class Finder {
public:
    explicit Finder(std::string_view term)
        : m_term(term)
        , m_exact(term.begin(), term.end())
        , m_folded(term.begin(), term.end(), FoldedHash(), FoldedEqual()) { }

    bool In(std::string_view field, bool caseSensitive) const {
        if (field.size() < m_term.size())
            return false;
        if (caseSensitive)
            return std::search(field.begin(), field.end(), m_exact) != field.end();
        return std::search(field.begin(), field.end(), m_folded) != field.end();
    }

private:
    std::string_view m_term;
    std::boyer_moore_horspool_searcher<std::string_view::const_iterator> m_exact;
    std::boyer_moore_horspool_searcher<std::string_view::const_iterator, FoldedHash, FoldedEqual>
        m_folded;
};

bool holdsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

std::vector<int> SearchEntries(const EntryTable &entries, const SearchQuery &query) {
    std::vector<int> hits;
    if (query.term.empty() || !(query.title || query.tags || query.content))
        return hits;
    const Finder finder(query.term);
    // A term without a line break cannot reach across one, so the stored lines
    // serve as they are; only a term with one needs the text as one string.
    const bool joinText = holdsLineBreak(query.term);
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        const ClipEntry &entry = entries[slot];
        if (!entry.InUse())
            continue;
        const bool hit = (query.title && finder.In(entry.Title(), query.caseSensitive))
            || (query.tags && finder.In(entry.Tags(), false))
            || (query.content
                && (joinText ? finder.In(entry.Clip().Text(), query.caseSensitive)
                             : finder.In(entry.Clip().Joined(), query.caseSensitive)));
        if (hit)
            hits.push_back(slot);
    }
    return hits;
}

} // namespace fern
