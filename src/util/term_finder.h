#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fern {

// A term prepared once and looked for in many texts: a Horspool skip table over
// the bytes, folded for ASCII letter case when asked, so a long term or a 10 MB
// text costs one pass and no copy. A one-byte term goes to memchr.
class TermFinder {
public:
    TermFinder(std::string_view term, bool foldCase);

    // Where the term first occurs in the text; npos when nowhere, or when the
    // term is empty.
    size_t Find(std::string_view text) const;
    bool In(std::string_view text) const { return Find(text) != std::string_view::npos; }
    // Whether the text begins with the term.
    bool StartOf(std::string_view text) const;

private:
    char folded(char c) const;

    bool m_fold;
    std::string m_term; // folded when m_fold
    size_t m_skip[256];
};

} // namespace fern
