/*
 * Byte-level text helpers: ASCII case folding, where SameText and FindText serve the name and list
 * lookups; UTF-8-aware cutting; line breaking and joining; trimming and splitting; and strict
 * number parsing and formatting. Only a to z are folded here, and every other byte must match
 * exactly. ForEachLineOf, WithPlatformLineBreaks and SingleLineText treat CR LF, CR and LF alike,
 * so a CR LF pair is never counted as two breaks. ParseInteger and ParsePlainNumber both end in
 * digitsValue, which refuses any text that is not wholly digits.
 */
#include "util/text.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace fern {

std::string AsciiUpperCase(std::string_view text) {
    std::string result(text);
    for (char &c : result)
        c = AsciiUpperChar(c);
    return result;
}

// Folding a to z never changes a length, so different sizes mean different texts. Bytes outside a
// to z, such as those of a UTF-8 letter, must be equal byte for byte.
bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    if (a == b) // the usual case: a key spelt as it was written
        return true;
    for (size_t i = 0; i < a.size(); ++i) {
        if (AsciiUpperChar(a[i]) != AsciiUpperChar(b[i]))
            return false;
    }
    return true;
}

// An empty part is found at from itself while from lies within the text or at its end. Elsewhere
// only the first byte is compared folded, and the rest is tested with SameText only where that
// byte fits.
size_t FindText(std::string_view text, std::string_view part, size_t from) {
    if (part.empty())
        return from <= text.size() ? from : std::string_view::npos;
    if (part.size() > text.size())
        return std::string_view::npos;
    const char first = AsciiUpperChar(part.front());
    // When the first byte is not a letter, its upper case is itself, so only that exact byte can
    // start a match.
    const bool caseless = first < 'A' || first > 'Z';
    // last is the final start that leaves room for the whole part: a text of 10 bytes and a part
    // of 3 give 7.
    const size_t last = text.size() - part.size();
    for (size_t pos = from; pos <= last; ++pos) {
        if (caseless) {
            // Only the byte itself can match: let memchr skip ahead.
            const void *hit = std::memchr(text.data() + pos, first, last - pos + 1);
            if (!hit)
                return std::string_view::npos;
            // The hit lies between pos and last, because memchr was given only that many bytes to
            // search.
            pos = static_cast<size_t>(static_cast<const char *>(hit) - text.data());
        } else if (AsciiUpperChar(text[pos]) != first) {
            continue;
        }
        if (SameText(text.substr(pos + 1, part.size() - 1), part.substr(1)))
            return pos;
    }
    return std::string_view::npos;
}

bool ContainsText(std::string_view text, std::string_view part) {
    return FindText(text, part) != std::string_view::npos;
}

// A linear scan with SameText, so the first of several items equal but for case is the one found.
int IndexOfText(const StringList &list, std::string_view text) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (SameText(list[i], text))
            return static_cast<int>(i);
    }
    return -1;
}

// The loop removes marks that follow each other at the start; a mark later in the text stays.
std::string_view SkipByteOrderMarks(std::string_view text) {
    while (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

// For example, take "abcd" followed by a two-byte character, with maxBytes 5. text[5] is a
// continuation byte, so end moves to 4; text[4] starts the character and stops the walk, and
// "abcd" is given.
std::string_view Utf8Prefix(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes)
        return text;
    // The first byte left out continues a character that began inside the
    // prefix: that character goes too. Invalid bytes cost at most three.
    size_t end = maxBytes;
    for (int back = 0; back < 3 && end > 0; ++back) {
        if ((static_cast<unsigned char>(text[end]) & 0xC0) != 0x80)
            break;
        --end;
    }
    if ((static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        end = maxBytes; // no character starts near: not UTF-8, cut where asked
    return text.substr(0, end);
}

// "a", CR LF, "b" becomes "a b": the pair gives one blank, so the result is never longer than the
// text.
std::string SingleLineText(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            line += ' ';
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    return line;
}

// An empty text is never added. Duplicates are judged by IndexOfText, so "Foo" is not added to a
// list that holds "FOO".
void AddTextIfNew(StringList &list, const std::string &text) {
    if (!text.empty() && IndexOfText(list, text) < 0)
        list.push_back(text);
}

// Several trimmable bytes in a row give no empty word, and a text of blanks only gives no words.
std::vector<std::string_view> SplitAtBlanks(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsTrimmable(text[at]))
            ++at;
        size_t end = at;
        while (end < text.size() && !IsTrimmable(text[end]))
            ++end;
        if (end > at)
            words.push_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

std::string_view TrimView(std::string_view text) {
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && IsTrimmable(text[begin]))
        ++begin;
    while (end > begin && IsTrimmable(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string Trimmed(std::string_view text) {
    return std::string(TrimView(text));
}

// A lone CR or LF is a break, so CR CR gives an empty line between. The loop ends when pos reaches
// the end, which is why a final break adds no empty line and an empty text calls visit not at all.
void ForEachLineOf(std::string_view text, FunctionRef<void(std::string_view)> visit) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            visit(text.substr(pos));
            return;
        }
        visit(text.substr(pos, end - pos));
        pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
}

StringList TextLines(std::string_view text) {
    StringList lines;
    ForEachLineOf(text, [&lines](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// Every line is followed by kLineBreak, the last one too, and an empty list gives the empty text.
// The size is counted first so the text is allocated once.
std::string JoinLines(const StringList &lines) {
    size_t size = 0;
    for (const auto &line : lines)
        size += line.size() + kLineBreak.size();
    std::string text;
    text.reserve(size);
    for (const auto &line : lines) {
        text += line;
        text += kLineBreak;
    }
    return text;
}

// Unlike TextLines, this keeps a final break: "a" followed by CR LF gives "a" followed by
// kLineBreak.
std::string WithPlatformLineBreaks(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            result.append(text.substr(pos));
            break;
        }
        result.append(text.substr(pos, end - pos));
        result.append(kLineBreak);
        pos = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return result;
}

// Pieces between delimiters may be empty: "a,,b," split at ',' gives "a", "" and "b", and a
// leading delimiter gives an empty first piece.
void SplitText(StringList &list, std::string_view text, char delimiter) {
    if (text.empty())
        return;
    list.clear();
    size_t pos = 0;
    while (true) {
        const size_t next = text.find(delimiter, pos);
        if (next == std::string_view::npos) {
            if (pos < text.size())
                list.emplace_back(text.substr(pos));
            return;
        }
        list.emplace_back(text.substr(pos, next - pos));
        pos = next + 1;
    }
}

// 1234567 has 7 digits; a comma goes before each digit that has a multiple of 3 digits after it,
// giving 1,234,567. The sign is taken off the digit text, not off the number, so INT32_MIN is
// never negated.
std::string FormatThousands(int32_t count) {
    const std::string digits = std::to_string(count);
    const bool negative = count < 0;
    const std::string_view body = std::string_view(digits).substr(negative ? 1 : 0);
    std::string result;
    result.reserve(body.size() + body.size() / 3 + 1);
    for (size_t i = 0; i < body.size(); ++i) {
        if (i > 0 && (body.size() - i) % 3 == 0)
            result += ',';
        result += body[i];
    }
    return negative ? "-" + result : result;
}

namespace {

// The whole text as digits of the base, below or at the limit; nothing otherwise.
std::optional<uint64_t> digitsValue(std::string_view digits, int base, uint64_t limit) {
    uint64_t value = 0;
    const char *end = digits.data() + digits.size();
    // A text that from_chars stops short in, a value past 64 bits and a value above limit all give
    // nothing.
    const auto [stop, error] = std::from_chars(digits.data(), end, value, base);
    if (digits.empty() || error != std::errc() || stop != end || value > limit)
        return std::nullopt;
    return value;
}

} // namespace

// "0x" counts only as the very first two bytes, before any blank or sign. After blanks and a sign,
// "$" marks hexadecimal instead.
std::optional<int32_t> ParseInteger(std::string_view text) {
    std::string_view rest = text;
    bool hex = false;
    if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
        hex = true;
        rest.remove_prefix(2);
    } else {
        while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
            rest.remove_prefix(1);
    }
    bool negative = false;
    if (!hex && !rest.empty() && (rest.front() == '+' || rest.front() == '-')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    if (!hex && !rest.empty() && rest.front() == '$') {
        hex = true;
        rest.remove_prefix(1);
    }
    // A sign inside the digits is no number; from_chars would take one.
    if (!rest.empty() && (rest.front() == '+' || rest.front() == '-'))
        return std::nullopt;
    // A negative number may reach 2147483648, so "-2147483648" and "-$80000000" both give
    // INT32_MIN, while a positive number stops at 2147483647.
    const uint64_t limit = negative ? uint64_t(INT32_MAX) + 1 : INT32_MAX;
    const auto value = digitsValue(rest, hex ? 16 : 10, limit);
    if (!value)
        return std::nullopt;
    return static_cast<int32_t>(negative ? -int64_t(*value) : int64_t(*value));
}

// "0" passes, while "07" and "+7" do not; an empty text fails in digitsValue.
std::optional<uint32_t> ParsePlainNumber(std::string_view digits, uint32_t maxValue) {
    if (digits.size() > 1 && digits.front() == '0')
        return std::nullopt;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        return std::nullopt;
    const auto value = digitsValue(digits, 10, maxValue);
    return value ? std::optional(static_cast<uint32_t>(*value)) : std::nullopt;
}

// Only ASCII letters and digits stay as they are. Every other byte, including '-', '.' and each
// byte of a UTF-8 character, becomes '%' and two upper-case hex digits, high half first: '/' gives
// %2F. The reserve covers the worst case of three bytes per byte.
std::string UrlEncode(std::string_view text, SpaceEncoding spaces) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string result;
    result.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z')
            || (byte >= 'a' && byte <= 'z')) {
            result += c;
        } else if (byte == ' ') {
            result += spaces == SpaceEncoding::Plus ? "+" : "%20";
        } else {
            result += '%';
            result += hex[byte >> 4];
            result += hex[byte & 0x0F];
        }
    }
    return result;
}

} // namespace fern
