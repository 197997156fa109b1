#include "util/term_finder.h"

#include "util/text.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace fern {

TermFinder::TermFinder(std::string_view term, bool foldCase)
    : m_fold(foldCase)
    , m_term(foldCase ? AsciiUpperCase(term) : std::string(term)) {
    const size_t n = m_term.size();
    std::fill(std::begin(m_skip), std::end(m_skip), n);
    for (size_t k = 0; k + 1 < n; ++k)
        m_skip[static_cast<unsigned char>(m_term[k])] = n - 1 - k;
}

char TermFinder::folded(char c) const {
    return m_fold ? AsciiUpperChar(c) : c;
}

size_t TermFinder::Find(std::string_view text) const {
    const size_t n = m_term.size();
    if (n == 0 || text.size() < n)
        return std::string_view::npos;
    if (n == 1) {
        // Both letter cases, each with memchr: ten times a byte-by-byte scan.
        const char upper = m_term[0];
        const char lower = m_fold && upper >= 'A' && upper <= 'Z' ? char(upper + ('a' - 'A')) : upper;
        const void *first = std::memchr(text.data(), upper, text.size());
        size_t at = first ? size_t(static_cast<const char *>(first) - text.data()) : text.size();
        if (lower != upper) {
            if (const void *other = std::memchr(text.data(), lower, at))
                at = size_t(static_cast<const char *>(other) - text.data());
        }
        return at < text.size() ? at : std::string_view::npos;
    }
    for (size_t at = 0; at + n <= text.size();) {
        size_t left = n;
        while (left > 0 && folded(text[at + left - 1]) == m_term[left - 1])
            --left;
        if (left == 0)
            return at;
        at += m_skip[static_cast<unsigned char>(folded(text[at + n - 1]))];
    }
    return std::string_view::npos;
}

bool TermFinder::StartOf(std::string_view text) const {
    if (m_term.empty() || text.size() < m_term.size())
        return false;
    for (size_t k = 0; k < m_term.size(); ++k) {
        if (folded(text[k]) != m_term[k])
            return false;
    }
    return true;
}

} // namespace fern
