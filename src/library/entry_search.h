#pragma once

// The library search: which entries hold a term in their titles, tags or texts.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class ClipEntry;
class EntryTable;
class TermFinder;

struct SearchQuery {
    std::string term; // plain text: no pattern characters
    bool caseSensitive = true;
    bool title = true;
    bool tags = true;
    bool content = true;
};

// Whether one entry's chosen fields hold the term. Tags are always compared
// without regard to ASCII letter case, titles and texts only when the query says
// so; an empty term matches nothing.
class EntryMatcher {
public:
    explicit EntryMatcher(const SearchQuery &query);
    ~EntryMatcher();
    EntryMatcher(const EntryMatcher &) = delete;
    EntryMatcher &operator=(const EntryMatcher &) = delete;

    // The text as its lines; a term with a line break is looked for in the text
    // as one string.
    bool Matches(std::string_view title, std::string_view tags,
                 const std::vector<std::string_view> &lines) const;
    bool Matches(const ClipEntry &entry) const;
    // False when the bytes of an entry's section in the file cannot hold a match:
    // a quick look before the section is read.
    bool MayMatch(std::string_view sectionBytes) const;

private:
    SearchQuery m_query;
    std::unique_ptr<TermFinder> m_titleAndText;
    std::unique_ptr<TermFinder> m_tags;
    std::unique_ptr<TermFinder> m_anyCase;
    bool m_joinText;
};

// The slots in use, in slot order, where the entry matches.
std::vector<int> SearchEntries(const EntryTable &entries, const SearchQuery &query);

} // namespace fern
