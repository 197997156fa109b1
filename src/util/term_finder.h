#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace fern {

// A term prepared once and looked for in many texts, folded for ASCII letter case
// when asked, in one pass and without a copy. Sixteen places at a time are
// checked for the term's first and last byte, and only those that hold both are
// compared in full; a Horspool skip table does the rest of a text, and all of it
// where the processor has no SSE2.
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
    bool at(const char *place) const;
    size_t horspool(std::string_view text, size_t from) const;

    bool m_fold;
    std::string m_term; // folded when m_fold
    size_t m_skip[256];
    // A letter's case bit masked away, where case is folded.
    unsigned char m_firstMask = 0xFF;
    unsigned char m_lastMask = 0xFF;
};

} // namespace fern
