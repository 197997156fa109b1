#pragma once

// The library search: which entries hold a term in their titles, tags or texts.

#include <string>
#include <vector>

namespace fern {

class EntryTable;

struct SearchQuery {
    std::string term; // plain text: no pattern characters
    bool caseSensitive = true;
    bool title = true;
    bool tags = true;
    bool content = true;
};

// The slots in use, in slot order, where any chosen field holds the term. Tags
// are always compared without regard to ASCII letter case, titles and texts only
// when the query says so; an empty term matches nothing.
std::vector<int> SearchEntries(const EntryTable &entries, const SearchQuery &query);

} // namespace fern
