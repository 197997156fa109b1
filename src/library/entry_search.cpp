#include "library/entry_search.h"

#include "library/entry_table.h"
#include "util/text.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace fern {

// One term prepared once for every field: a Horspool skip table, folded for
// the letter case when asked, instead of upper-casing each field, so a long
// term or a 10 MB text costs one pass and no copy.
class EntryMatcher::Finder {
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

EntryMatcher::EntryMatcher(const SearchQuery &query)
    : m_query(query)
    , m_titleAndText(std::make_unique<Finder>(query.term, !query.caseSensitive))
    , m_tags(std::make_unique<Finder>(query.term, true))
    , m_anyCase(std::make_unique<Finder>(query.term, true))
    // A term without a line break cannot reach across one, so the stored lines
    // serve as they are; only a term with one needs the text as one string.
    , m_joinText(query.term.find_first_of("\r\n") != std::string::npos) { }

EntryMatcher::~EntryMatcher() = default;

bool EntryMatcher::Matches(std::string_view title, std::string_view tags,
                           const std::vector<std::string_view> &lines) const {
    if (m_query.title && m_titleAndText->In(title))
        return true;
    if (m_query.tags && m_tags->In(tags))
        return true;
    if (!m_query.content)
        return false;
    if (m_joinText) {
        std::string text;
        for (const std::string_view line : lines) {
            text += line;
            text += kLineBreak;
        }
        return m_titleAndText->In(text);
    }
    for (const std::string_view line : lines) {
        if (m_titleAndText->In(line))
            return true;
    }
    return false;
}

bool EntryMatcher::MayMatch(std::string_view sectionBytes) const {
    if (m_query.term.empty() || !(m_query.title || m_query.tags || m_query.content))
        return false;
    // Every field is a part of its section's bytes, so a term found in none of
    // them in any letter case is in no field; one that spans a line break is
    // looked for in the text joined anew.
    return m_joinText || m_anyCase->In(sectionBytes);
}

bool EntryMatcher::Matches(const ClipEntry &entry) const {
    if (m_query.title && m_titleAndText->In(entry.Title()))
        return true;
    if (m_query.tags && m_tags->In(entry.Tags()))
        return true;
    return m_query.content
        && (m_joinText ? m_titleAndText->In(entry.Clip().Text())
                       : m_titleAndText->In(entry.Clip().Joined()));
}

std::vector<int> SearchEntries(const EntryTable &entries, const SearchQuery &query) {
    std::vector<int> hits;
    if (query.term.empty() || !(query.title || query.tags || query.content))
        return hits;
    const EntryMatcher matcher(query);
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        const ClipEntry &entry = entries[slot];
        if (entry.InUse() && matcher.Matches(entry))
            hits.push_back(slot);
    }
    return hits;
}

} // namespace fern
