#pragma once

// Text helpers shared by every layer. Texts are UTF-8 byte strings; positions
// given to these functions are 1-based byte positions, as the product counts them.

#include "util/function_ref.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

using StringList = std::vector<std::string>;

// ASCII upper-casing: only a to z change. Serves every case-insensitive name test.
constexpr char AsciiUpperChar(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c;
}
std::string AsciiUpperCase(std::string_view text);
bool SameText(std::string_view a, std::string_view b);
// Byte offset of the first ASCII-case-insensitive occurrence of part at or after from, or npos.
size_t FindText(std::string_view text, std::string_view part, size_t from = 0);
bool ContainsText(std::string_view text, std::string_view part);
// Index of the first item equal to text without regard to ASCII case, or -1.
int IndexOfText(const StringList &list, std::string_view text);
// The text after every UTF-8 byte-order mark at its start: an editor that adds one
// at each save leaves several, and none of them is text.
std::string_view SkipByteOrderMarks(std::string_view text);

// The text's first maxBytes bytes, fewer when that would cut a UTF-8 character:
// what a preview of a text shows, so it never holds half a character.
std::string_view Utf8Prefix(std::string_view text, size_t maxBytes);

// Whether the text holds a CR or an LF. One pass over the bytes: the usual
// find_first_of("\r\n") looks up the set once per byte.
inline bool HasLineBreak(std::string_view text) {
    bool found = false;
    for (const char c : text)
        found |= (c == '\r') | (c == '\n');
    return found;
}

// The text with each line break (CR LF, CR or LF) made one blank: how a value
// that must stay on one line of a file is stored.
std::string SingleLineText(std::string_view text);

// Appends a text that is not empty and not in the list yet (ignoring ASCII case).
void AddTextIfNew(StringList &list, const std::string &text);

// Trimming removes every byte from 0 to 32 at both ends.
constexpr bool IsTrimmable(char c) {
    return static_cast<unsigned char>(c) <= 32;
}
std::string_view TrimView(std::string_view text);
std::string Trimmed(std::string_view text);
// The words of the text: the runs between trimmable bytes, as views into it.
std::vector<std::string_view> SplitAtBlanks(std::string_view text);

// The lines of a text: broken at CR LF, LF or CR; a final line break adds no empty line.
StringList TextLines(std::string_view text);
// Calls visit for each of the lines of a text, as TextLines finds them.
void ForEachLineOf(std::string_view text, FunctionRef<void(std::string_view)> visit);
// The line break of texts handed to the desktop (the clipboard, text files the
// user reads): the platform's own. Library and configuration files keep CR LF.
#ifdef _WIN32
inline constexpr std::string_view kLineBreak = "\r\n";
#else
inline constexpr std::string_view kLineBreak = "\n";
#endif
// A list as one string: each line followed by kLineBreak.
std::string JoinLines(const StringList &lines);
// The text with every line break (CR LF, LF or CR) written as kLineBreak.
std::string WithPlatformLineBreaks(std::string_view text);

// How ReplaceTextOpt replaces; flags combine with "|".
enum class ReplaceFlags : unsigned { ReplaceFirst = 0, ReplaceAll = 1, IgnoreCase = 2 };
constexpr ReplaceFlags operator|(ReplaceFlags a, ReplaceFlags b) {
    return static_cast<ReplaceFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(ReplaceFlags set, ReplaceFlags flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

// Whether find occurs under Unicode upper-casing, as ReplaceAllText matches.
bool ContainsAnyCase(std::string_view text, std::string_view find);
// Where find first occurs under Unicode upper-casing; npos when nowhere.
size_t FindAnyCase(std::string_view text, std::string_view find);
// Every occurrence of find replaced, matching under Unicode upper-casing.
std::string ReplaceAllText(std::string_view text, std::string_view find,
                           std::string_view replacement);
std::string ReplaceTextOpt(std::string_view text, std::string_view find,
                           std::string_view replacement, ReplaceFlags flags);
// ReplaceAllText that gives up as soon as the result passes maxBytes: nothing then.
std::optional<std::string> ReplaceAllTextWithin(std::string_view text, std::string_view find,
                                                std::string_view replacement, size_t maxBytes);

// Splits at every delimiter; an empty text leaves the list untouched; an empty
// last piece is never added.
void SplitText(StringList &list, std::string_view text, char delimiter);

std::string FormatThousands(int32_t count);

// A 32-bit signed number as stored in files: leading blanks, an optional sign, then
// decimal digits or "$" (or a leading "0x") and hexadecimal digits; nothing else.
[[nodiscard]] std::optional<int32_t> ParseInteger(std::string_view text);
// A number as the program itself spells keys and names: plain decimal digits, no
// sign, no blanks, no leading zero ("0" alone is fine), at most maxValue.
[[nodiscard]] std::optional<uint32_t> ParsePlainNumber(std::string_view digits, uint32_t maxValue);

enum class SpaceEncoding { Percent, Plus };
std::string UrlEncode(std::string_view text, SpaceEncoding spaces);

} // namespace fern
