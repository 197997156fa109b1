#pragma once

#include "util/term_finder.h"

#include <string>
#include <string_view>
#include <vector>

namespace fern {

// What a user types to narrow a list down: words split at blanks, each of which
// must occur somewhere, without regard to letter case. A word of ASCII letters is
// looked for byte by byte with ASCII folding; one with other letters ("größe",
// "мир") under Unicode upper-casing, as the auto change rules match.
class WordFilter {
public:
    explicit WordFilter(std::string_view text);

    bool Empty() const { return m_words.empty(); }
    size_t Count() const { return m_words.size(); }
    // Whether the word occurs in the text.
    bool In(size_t word, std::string_view text) const;
    // Whether the text begins with one of the words.
    bool BeginsWithAny(std::string_view text) const;

private:
    struct Word {
        std::string text;
        bool ascii;
        TermFinder finder;
    };
    std::vector<Word> m_words;
};

} // namespace fern
