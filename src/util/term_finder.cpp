#include "util/term_finder.h"

#include "util/text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace fern {
namespace {

bool IsUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

} // namespace

TermFinder::TermFinder(std::string_view term, bool foldCase)
    : m_fold(foldCase)
    , m_term(foldCase ? AsciiUpperCase(term) : std::string(term)) {
    const size_t n = m_term.size();
    std::fill(std::begin(m_skip), std::end(m_skip), n);
    for (size_t k = 0; k + 1 < n; ++k)
        m_skip[static_cast<unsigned char>(m_term[k])] = n - 1 - k;
    // 'a' and 'A' differ in one bit only, and no other byte comes to 'A' without it.
    if (n > 0 && m_fold && IsUpperLetter(m_term.front()))
        m_firstMask = 0xDF;
    if (n > 0 && m_fold && IsUpperLetter(m_term.back()))
        m_lastMask = 0xDF;
}

char TermFinder::folded(char c) const {
    return m_fold ? AsciiUpperChar(c) : c;
}

bool TermFinder::at(const char *place) const {
    for (size_t k = 0; k < m_term.size(); ++k) {
        if (folded(place[k]) != m_term[k])
            return false;
    }
    return true;
}

size_t TermFinder::horspool(std::string_view text, size_t from) const {
    const size_t n = m_term.size();
    for (size_t at = from; at + n <= text.size();) {
        size_t left = n;
        while (left > 0 && folded(text[at + left - 1]) == m_term[left - 1])
            --left;
        if (left == 0)
            return at;
        at += m_skip[static_cast<unsigned char>(folded(text[at + n - 1]))];
    }
    return std::string_view::npos;
}

#if defined(__SSE2__)
namespace {

// One bit for each of the 16 places from `place` on that holds the term's first
// byte and, n - 1 further, its last (each masked).
struct Places {
    __m128i first, last, firstMask, lastMask;
    size_t span; // n - 1

    unsigned At(const char *place) const {
        const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i *>(place));
        const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i *>(place + span));
        return static_cast<unsigned>(_mm_movemask_epi8(
            _mm_and_si128(_mm_cmpeq_epi8(_mm_and_si128(starts, firstMask), first),
                          _mm_cmpeq_epi8(_mm_and_si128(ends, lastMask), last))));
    }
};

} // namespace
#endif

size_t TermFinder::Find(std::string_view text) const {
    const size_t n = m_term.size();
    if (n == 0 || text.size() < n)
        return std::string_view::npos;
#if defined(__SSE2__)
    const Places places {_mm_set1_epi8(m_term.front()), _mm_set1_epi8(m_term.back()),
                         _mm_set1_epi8(static_cast<char>(m_firstMask)),
                         _mm_set1_epi8(static_cast<char>(m_lastMask)), n - 1};
    const size_t lastPlace = text.size() - n;
    // The first of the places in the bits that holds the whole term.
    const auto confirm = [this](const char *base, size_t from, unsigned bits) {
        for (; bits != 0; bits &= bits - 1) {
            const size_t place = from + static_cast<size_t>(std::countr_zero(bits));
            if (at(base + place))
                return place;
        }
        return std::string_view::npos;
    };
    if (text.size() >= n - 1 + 16) {
        size_t from = 0;
        for (; from + n - 1 + 16 <= text.size(); from += 16) {
            if (const size_t found = confirm(text.data(), from, places.At(text.data() + from));
                found != std::string_view::npos)
                return found;
        }
        if (from > lastPlace)
            return std::string_view::npos;
        // The places left over, in a step that ends at the text's end and
        // leaves out the places already looked at.
        const size_t final = text.size() - (n - 1) - 16;
        return confirm(text.data(), final, places.At(text.data() + final) & ~((1u << (from - final)) - 1));
    }
    if (text.size() <= 32) {
        // A short text (a title, a tag) is copied where both steps can read.
        char padded[64] = {};
        std::memcpy(padded, text.data(), text.size());
        const unsigned valid = lastPlace >= 31 ? ~0u : (2u << lastPlace) - 1;
        return confirm(padded, 0, (places.At(padded) | places.At(padded + 16) << 16) & valid);
    }
#endif
    return horspool(text, 0);
}

bool TermFinder::StartOf(std::string_view text) const {
    return !m_term.empty() && text.size() >= m_term.size() && at(text.data());
}

} // namespace fern
