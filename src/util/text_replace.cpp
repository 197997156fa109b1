#include "util/text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <optional>

// Case-insensitive replacement compares code points after Unicode upper-casing
// (ICU's simple mapping, no language rules) and keeps every unmatched byte as it was.

namespace fern {
namespace {

// Stands for a byte that is not part of valid UTF-8: above the Unicode range, so it
// only ever matches the very same byte.
constexpr UChar32 kInvalidBase = 0x110000;

struct Decoded {
    UChar32 upper;
    size_t size;
};

Decoded decodeUpper(std::string_view text, size_t pos) {
    const auto available = static_cast<int32_t>(std::min<size_t>(text.size() - pos, 4));
    int32_t i = 0;
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t *>(text.data() + pos), i, available, c);
    if (c < 0)
        return {kInvalidBase + static_cast<unsigned char>(text[pos]), 1};
    return {u_toupper(c), static_cast<size_t>(i)};
}

std::vector<UChar32> upperCodePoints(std::string_view text) {
    std::vector<UChar32> result;
    for (size_t pos = 0; pos < text.size();) {
        const Decoded d = decodeUpper(text, pos);
        result.push_back(d.upper);
        pos += d.size;
    }
    return result;
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Byte length of the match of find at pos, or 0 when it does not match there.
size_t matchUpperAt(std::string_view text, size_t pos, const std::vector<UChar32> &find) {
    size_t p = pos;
    for (const UChar32 wanted : find) {
        if (p >= text.size())
            return 0;
        const Decoded d = decodeUpper(text, p);
        if (d.upper != wanted)
            return 0;
        p += d.size;
    }
    return p - pos;
}

struct Match {
    size_t pos;
    size_t length;
};

// The size of the result of replacing all, counted without building it.
template<typename FindAt>
size_t replacedSize(std::string_view text, std::string_view replacement, const FindAt &findAt) {
    size_t size = text.size();
    size_t from = 0;
    while (from < text.size()) {
        const auto [pos, length] = findAt(from);
        if (length == 0)
            break;
        size = size - length + replacement.size();
        from = pos + length;
    }
    return size;
}

// Nothing when the result would pass maxBytes; then nothing is built: only the
// text is scanned, which is within the limit already.
template<typename FindAt>
std::optional<std::string> replaceWith(std::string_view text, std::string_view replacement,
                                       bool all, const FindAt &findAt,
                                       size_t maxBytes = std::string::npos) {
    if (maxBytes != std::string::npos && replacedSize(text, replacement, findAt) > maxBytes)
        return std::nullopt;
    std::string result;
    size_t copied = 0;
    bool replaced = false;
    while (copied < text.size()) {
        const auto [pos, length] = findAt(copied);
        if (length == 0)
            break;
        result.append(text.substr(copied, pos - copied));
        result.append(replacement);
        copied = pos + length;
        replaced = true;
        if (!all)
            break;
    }
    if (!replaced)
        return std::string(text);
    result.append(text.substr(copied));
    return result;
}

// Finds find in text from a position on, ignoring case as configured.
class Finder {
public:
    Finder(std::string_view text, std::string_view find, bool ignoreCase)
        : m_text(text)
        , m_find(find)
        , m_mode(modeFor(text, find, ignoreCase)) {
        if (m_mode == Mode::Unicode) {
            m_wanted = upperCodePoints(find);
            // Only an ASCII non-letter is the upper case of nothing but itself; then
            // the scan can jump between candidates.
            m_jump = m_wanted.front() < 0x80 && !u_isalpha(m_wanted.front());
        }
    }

    Match operator()(size_t from) const {
        switch (m_mode) {
        case Mode::Exact: {
            const size_t pos = m_text.find(m_find, from);
            return pos == std::string_view::npos ? Match {0, 0} : Match {pos, m_find.size()};
        }
        case Mode::Ascii: {
            const size_t pos = FindText(m_text, m_find, from);
            return pos == std::string_view::npos ? Match {0, 0} : Match {pos, m_find.size()};
        }
        case Mode::Unicode:
            break;
        }
        size_t pos = from;
        while (pos < m_text.size()) {
            if (m_jump) {
                pos = m_text.find(static_cast<char>(m_wanted.front()), pos);
                if (pos == std::string_view::npos)
                    return {0, 0};
            }
            if (const size_t length = matchUpperAt(m_text, pos, m_wanted))
                return {pos, length};
            pos += m_jump ? 1 : decodeUpper(m_text, pos).size;
        }
        return {0, 0};
    }

private:
    enum class Mode { Exact, Ascii, Unicode };

    static Mode modeFor(std::string_view text, std::string_view find, bool ignoreCase) {
        if (!ignoreCase)
            return Mode::Exact;
        // A find text that starts with a non-letter (every tag starts with "#") lets
        // the Unicode scan jump between candidates, which beats first checking a
        // large text for non-ASCII bytes.
        const auto first = static_cast<unsigned char>(find.front());
        if (first >= 0x80 || !std::isalpha(first))
            return Mode::Unicode;
        return isAscii(find) && isAscii(text) ? Mode::Ascii : Mode::Unicode;
    }

    std::string_view m_text;
    std::string_view m_find;
    Mode m_mode;
    std::vector<UChar32> m_wanted;
    bool m_jump = false;
};

} // namespace

size_t FindAnyCase(std::string_view text, std::string_view find) {
    if (find.empty() || text.empty())
        return std::string_view::npos;
    const Match match = Finder(text, find, true)(0);
    return match.length > 0 ? match.pos : std::string_view::npos;
}

bool ContainsAnyCase(std::string_view text, std::string_view find) {
    return FindAnyCase(text, find) != std::string_view::npos;
}

std::string ReplaceTextOpt(std::string_view text, std::string_view find,
                           std::string_view replacement, ReplaceFlags flags) {
    if (find.empty() || text.empty())
        return std::string(text);
    const Finder finder(text, find, HasFlag(flags, ReplaceFlags::IgnoreCase));
    return *replaceWith(text, replacement, HasFlag(flags, ReplaceFlags::ReplaceAll), finder);
}

std::optional<std::string> ReplaceAllTextWithin(std::string_view text, std::string_view find,
                                                std::string_view replacement, size_t maxBytes) {
    if (find.empty() || text.empty())
        return text.size() > maxBytes ? std::nullopt : std::optional(std::string(text));
    return replaceWith(text, replacement, true, Finder(text, find, true), maxBytes);
}

std::string ReplaceAllText(std::string_view text, std::string_view find,
                           std::string_view replacement) {
    return ReplaceTextOpt(text, find, replacement,
                          ReplaceFlags::ReplaceAll | ReplaceFlags::IgnoreCase);
}

} // namespace fern
