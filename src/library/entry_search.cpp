#include "library/entry_search.h"

#include "library/entry_table.h"
#include "util/term_finder.h"
#include "util/text.h"

#include <string_view>

namespace fern {

EntryMatcher::EntryMatcher(const SearchQuery &query)
    : m_query(query)
    , m_titleAndText(std::make_unique<TermFinder>(query.term, !query.caseSensitive))
    , m_tags(std::make_unique<TermFinder>(query.term, true))
    , m_anyCase(std::make_unique<TermFinder>(query.term, true))
    // A term without a line break cannot reach across one, so the stored lines
    // serve as they are; only a term with one needs the text as one string.
    , m_joinText(HasLineBreak(query.term)) { }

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
