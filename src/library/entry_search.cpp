#include "library/entry_search.h"

#include "library/entry_table.h"
#include "util/text.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace fern {
namespace {

// One term prepared once for every field: a Horspool skip table, folded for
// the letter case when asked, instead of upper-casing each field, so a long
// term or a 10 MB text costs one pass and no copy.
class Finder {
public:
    Finder(std::string_view term, bool foldCase)
        : m_fold(foldCase)
        , m_term(foldCase ? AsciiUpperCase(term) : std::string(term)) {
        const size_t n = m_term.size();
        std::fill(std::begin(m_skip), std::end(m_skip), n);
        for (size_t k = 0; k + 1 < n; ++k)
            m_skip[static_cast<unsigned char>(m_term[k])] = n - 1 - k;
    }

    bool In(std::string_view field) const {
        const size_t n = m_term.size();
        if (n == 0 || field.size() < n)
            return false;
        for (size_t at = 0; at + n <= field.size();) {
            size_t left = n;
            while (left > 0 && folded(field[at + left - 1]) == m_term[left - 1])
                --left;
            if (left == 0)
                return true;
            at += m_skip[static_cast<unsigned char>(folded(field[at + n - 1]))];
        }
        return false;
    }

private:
    char folded(char c) const { return m_fold ? AsciiUpperChar(c) : c; }

    bool m_fold;
    std::string m_term;
    size_t m_skip[256];
};

bool holdsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

} // namespace

std::vector<int> SearchEntries(const EntryTable &entries, const SearchQuery &query) {
    std::vector<int> hits;
    if (query.term.empty() || !(query.title || query.tags || query.content))
        return hits;
    const Finder inTitleAndText(query.term, !query.caseSensitive);
    const Finder inTags(query.term, true);
    // A term without a line break cannot reach across one, so the stored lines
    // serve as they are; only a term with one needs the text as one string.
    const bool joinText = holdsLineBreak(query.term);
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        const ClipEntry &entry = entries[slot];
        if (!entry.InUse())
            continue;
        const bool hit = (query.title && inTitleAndText.In(entry.Title()))
            || (query.tags && inTags.In(entry.Tags()))
            || (query.content
                && (joinText ? inTitleAndText.In(entry.Clip().Text())
                             : inTitleAndText.In(entry.Clip().Joined())));
        if (hit)
            hits.push_back(slot);
    }
    return hits;
}

} // namespace fern
