/*
 * Tests the text helpers. Replacement is checked in a parameterised suite, and most other helpers
 * through tables of input and expected output that print the input on failure. Further tables
 * cover splitting, thousands formatting, integer parsing, URL encoding, trimming and line
 * handling. TextFileText is checked for what file bytes it accepts, along with Utf8Prefix and
 * SplitAtBlanks. TermFinder is checked against a plain search of ASCII-upper-cased copies over
 * randomly built texts.
 */
#include "test_support.h"
#include "util/io_error.h"
#include "util/text.h"
#include "util/term_finder.h"
#include "util/text_file.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <random>

namespace fern {
namespace {

// name serves both as the generated test name and as the failure printout.
struct ReplaceCase {
    const char *name;
    std::string text;
    std::string find;
    std::string replacement;
    ReplaceFlags flags;
    std::string expected;
};

// Found by gtest through argument lookup, so a failure prints the case name instead of the raw
// bytes.
void PrintTo(const ReplaceCase &c, std::ostream *out) {
    *out << c.name;
}

class ReplaceTest : public testing::TestWithParam<ReplaceCase> { };

// ReplaceAllText is expected to behave exactly like ReplaceAll with IgnoreCase, so it is checked
// only on the cases that use those two flags.
TEST_P(ReplaceTest, Replaces) {
    const ReplaceCase &c = GetParam();
    EXPECT_EQ(ReplaceTextOpt(c.text, c.find, c.replacement, c.flags), c.expected);
    if (c.flags == (ReplaceFlags::ReplaceAll | ReplaceFlags::IgnoreCase)) {
        EXPECT_EQ(ReplaceAllText(c.text, c.find, c.replacement), c.expected);
    }
}

const ReplaceFlags kAllNoCase = ReplaceFlags::ReplaceAll | ReplaceFlags::IgnoreCase;

// The case names become test names, so each must be unique and a valid identifier. NoOverlap shows
// the scan resumes after a match: "aaa" with "aa" gives "ba". ReplacementNotRescanned shows
// inserted text is never searched again.
INSTANTIATE_TEST_SUITE_P(
    Text, ReplaceTest,
    testing::Values(
        ReplaceCase {"AnyCase", "Hello HELLO hello", "hello", "x", kAllNoCase, "x x x"},
        ReplaceCase {"EmptyFind", "Hello", "", "x", kAllNoCase, "Hello"},
        ReplaceCase {"EmptyText", "", "a", "x", kAllNoCase, ""},
        ReplaceCase {"NoOverlap", "aaa", "aa", "b", kAllNoCase, "ba"},
        ReplaceCase {"ReplacementNotRescanned", "ab", "a", "aa", kAllNoCase, "aab"},
        ReplaceCase {"ReplacementKeepsItsCase", "x TAG y", "tag", "MixedCase", kAllNoCase,
                     "x MixedCase y"},
        ReplaceCase {"CaseSensitiveAll", "Teh teh TEH", "teh", "the", ReplaceFlags::ReplaceAll,
                     "Teh the TEH"},
        ReplaceCase {"IgnoreCaseAll", "Teh teh TEH", "teh", "the", kAllNoCase, "the the the"},
        ReplaceCase {"IgnoreCaseFirst", "Teh teh TEH", "teh", "the", ReplaceFlags::IgnoreCase,
                     "the teh TEH"},
        ReplaceCase {"CaseSensitiveFirst", "teh teh", "teh", "the", ReplaceFlags::ReplaceFirst,
                     "the teh"},
        ReplaceCase {"UnicodeLetters", "ÄÖÜ äöü Äöü", "äöü", "-", kAllNoCase, "- - -"},
        ReplaceCase {"UnicodeBytesKeptOutsideMatch", "Straße #DATE# grüß", "#date#", "D",
                     kAllNoCase, "Straße D grüß"},
        ReplaceCase {"CyrillicFind", "привет ПРИВЕТ", "Привет", "hi", kAllNoCase, "hi hi"},
        // Simple case mapping: the dotless i upper-cases to I, so it matches I.
        ReplaceCase {"DotlessI", "ı", "I", "x", kAllNoCase, "x"},
        ReplaceCase {"InvalidBytesMatchThemselves",
                     "a\xFF"
                     "b\xFF",
                     "\xFF", "X", kAllNoCase, "aXbX"},
        ReplaceCase {"InvalidByteIsNotALetter", "\xFF\xC3\xBF", "\xC3\xBF", "y", kAllNoCase,
                     "\xFFy"},
        ReplaceCase {"TagAmongNonAscii", "ä#a#ä#A#", "#A#", "!", kAllNoCase, "ä!ä!"},
        ReplaceCase {"MatchAtEnd", "xyz", "YZ", "", kAllNoCase, "x"}),
    [](const testing::TestParamInfo<ReplaceCase> &info) { return std::string(info.param.name); });

// One trailing separator adds no empty piece ("a|" gives one item), but further ones do: "a|b|||"
// gives two empty items.
TEST(TextTest, SplitTextPieces) {
    const struct {
        std::string text;
        StringList expected;
    } cases[] = {
        {"a||b", {"a", "", "b"}},
        {"|a", {"", "a"}},
        {"a|", {"a"}},
        {"a|b|||", {"a", "b", "", ""}},
        {"teh|the|||", {"teh", "the", "", ""}},
        {"x", {"x"}},
        {"|", {""}},
    };
    for (const auto &c : cases) {
        // The stale item shows the list is replaced, not appended to.
        StringList list {"stale"};
        SplitText(list, c.text, '|');
        EXPECT_EQ(list, c.expected) << c.text;
    }
}

// Unlike every other input, empty text leaves the list as it was.
TEST(TextTest, SplitTextOfEmptyTextKeepsTheList) {
    StringList list {"earlier", "items"};
    SplitText(list, "", '|');
    EXPECT_EQ(list, (StringList {"earlier", "items"}));
}

// Groups of three are counted from the right, and the minus sign stays in front of the first
// group.
TEST(TextTest, FormatThousands) {
    const std::pair<int32_t, const char *> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {100000, "100,000"},
        {1234567, "1,234,567"},
        {INT32_MAX, "2,147,483,647"},
        {-1234, "-1,234"},
    };
    for (const auto &[value, expected] : cases)
        EXPECT_EQ(FormatThousands(value), expected) << value;
}

TEST(TextTest, UrlEncode) {
    // Letters pass unchanged, while '/', '_', '-', '.' and '~' are all escaped; a space becomes
    // %20 or + as asked.
    EXPECT_EQ(UrlEncode("a b/c", SpaceEncoding::Percent), "a%20b%2Fc");
    EXPECT_EQ(UrlEncode("a b/c", SpaceEncoding::Plus), "a+b%2Fc");
    EXPECT_EQ(UrlEncode("x_y", SpaceEncoding::Plus), "x%5Fy");
    EXPECT_EQ(UrlEncode("x_y", SpaceEncoding::Percent), "x%5Fy");
    EXPECT_EQ(UrlEncode("-.~", SpaceEncoding::Percent), "%2D%2E%7E");
    // Each byte of a multibyte UTF-8 character is escaped on its own.
    EXPECT_EQ(UrlEncode("é", SpaceEncoding::Percent), "%C3%A9");
    EXPECT_EQ(UrlEncode("", SpaceEncoding::Percent), "");
}

TEST(TextTest, TrimRemovesAllControlBytesButNotOthers) {
    // Bytes 0 to 32 are stripped from both ends; 0x7F is kept. The length 6 keeps the leading NUL
    // in the string.
    EXPECT_EQ(Trimmed(std::string("\0\x1F x \x7F", 6)), "x \x7F");
    EXPECT_EQ(Trimmed(" \r\n "), "");
}

// CRLF, LF and CR each end one line. A break at the very end adds no empty line, but "\n\r" counts
// as two breaks.
TEST(TextTest, LinesOfAText) {
    const struct {
        std::string text;
        StringList lines;
    } cases[] = {
        {"", {}},         {"a", {"a"}},   {"a\r\nb", {"a", "b"}},   {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n", {"a"}}, {"\r\n", {""}}, {"a\r\n\r\n", {"a", ""}}, {"a\n\rb", {"a", "", "b"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TextLines(c.text), c.lines) << testing::PrintToString(c.text);
    // JoinLines puts "\n" after every line, the last one included.
    EXPECT_EQ(JoinLines({"one", "", "two"}), "one\n\ntwo\n");
    EXPECT_EQ(WithPlatformLineBreaks("a\r\nb\rc\nd\r\n"), "a\nb\nc\nd\n");
    EXPECT_EQ(JoinLines({}), "");
}

// The prefixes 0x, 0X and $ mark hex. Leading blanks are skipped, but trailing ones refuse the
// text. A value must fit int32_t, so "$80000000" is refused.
TEST(TextTest, ParseInteger) {
    const struct {
        const char *text;
        std::optional<int32_t> value;
    } cases[] = {
        {"0x1F", 31},        {"0X1F", 31},
        {"$1F", 31},         {"$ff", 255},
        {"12abc", {}},       {"", {}},
        {"99999999999", {}}, {" 42", 42},
        {"\t7", 7},          {"-5", -5},
        {"+7", 7},           {"2147483647", INT32_MAX},
        {"2147483648", {}},  {"-2147483648", INT32_MIN},
        {"-2147483649", {}}, {"$7FFFFFFF", INT32_MAX},
        {"$80000000", {}},   {"$", {}},
        {"-", {}},           {"0x", {}},
        {"1 ", {}},          {"0x-5", {}},
        {"true", {}},        {"007", 7},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
}

// Only ASCII letters fold, so ä and Ä stay different. FindText gives a byte offset, and its third
// argument is the offset where the search starts.
TEST(TextTest, AsciiCaseHelpersLeaveOtherBytesAlone) {
    EXPECT_EQ(AsciiUpperCase("äbc-z"), "äBC-Z");
    EXPECT_TRUE(SameText("MRU", "mru"));
    EXPECT_FALSE(SameText("ä", "Ä"));
    EXPECT_EQ(FindText("xxHtTp:", "http:"), 2u);
    EXPECT_EQ(FindText("abc", "abcd"), std::string_view::npos);
    EXPECT_EQ(FindText("a#b#", "#", 2), 3u);
    EXPECT_EQ(IndexOfText({"One", "Two"}, "two"), 1);
    EXPECT_EQ(IndexOfText({"One"}, "three"), -1);
}

} // namespace
} // namespace fern

namespace fern {
namespace {

// Leading UTF-8 byte-order marks are dropped, even two of them. A NUL byte, a lone Latin-1 byte or
// a cut-off sequence makes it throw IoError.
TEST(TextFileTest, TakenInWithoutMarksOrRefusedWithAReason) {
    const struct {
        std::string bytes;
        const char *text; // nullptr: refused
    } cases[] = {
        {"plain\r\ntext", "plain\r\ntext"},
        {"\xEF\xBB\xBFmarked", "marked"},
        {"\xEF\xBB\xBF\xEF\xBB\xBFsaved twice", "saved twice"},
        {std::string("bin\0ary", 7), nullptr},
        {"caf\xE9", nullptr},
        {"cut \xC3", nullptr},
    };
    for (const auto &c : cases) {
        if (c.text) {
            EXPECT_EQ(TextFileText("t.txt", c.bytes), c.text);
        } else {
            EXPECT_THROW(TextFileText("t.txt", c.bytes), IoError) << c.bytes;
        }
    }
}

// Every input the fuzzer once broke: taken without marks or zero bytes, or refused.
TEST(TextFileTest, FuzzerFindings) {
    // FERNNEST_TEST_DATA is a folder path the build supplies; only files whose names start with
    // text_file- are used here.
    const std::filesystem::path folder = std::filesystem::path(FERNNEST_TEST_DATA) / "crashes";
    int checked = 0;
    for (const auto &file : std::filesystem::directory_iterator(folder)) {
        if (!file.path().filename().string().starts_with("text_file-"))
            continue;
        const std::string bytes = test::ReadWholeFile(file.path().string());
        try {
            const std::string text = TextFileText("fuzzed.txt", bytes);
            EXPECT_FALSE(text.starts_with("\xEF\xBB\xBF")) << file.path();
            EXPECT_EQ(text.find('\0'), std::string::npos) << file.path();
        } catch (const IoError &) {
        }
        ++checked;
    }
    // Fails if the folder holds no such file, so an empty folder cannot pass unnoticed.
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace fern

namespace fern {
namespace {

// The prefix is at most the given number of bytes and is cut back to the start of a character, so
// no character is split; bytes that are not UTF-8 are cut as plain bytes.
TEST(Utf8PrefixTest, NeverHalfACharacter) {
    const struct {
        std::string text;
        size_t bytes;
        std::string prefix;
    } cases[] = {
        {"short", 25, "short"},
        {"abcdef", 3, "abc"},
        {"ab\xC3\xA9z", 3, "ab"}, // é would be cut
        {"ab\xC3\xA9z", 4, "ab\xC3\xA9"},
        {"a\xE2\x82\xAC", 2, "a"}, // €
        {"a\xE2\x82\xAC", 3, "a"},
        {"a\xF0\x9F\x8C\xBF" "b", 4, "a"}, // an emoji
        {"a\xF0\x9F\x8C\xBF" "b", 5, "a\xF0\x9F\x8C\xBF"},
        {"\x80\x80\x80\x80\x80\x80", 5, "\x80\x80\x80\x80\x80"}, // not UTF-8
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utf8Prefix(c.text, c.bytes), c.prefix) << testing::PrintToString(c.text);
    // Greek letters take two bytes each: a cut after an odd number of them keeps
    // whole letters only.
    const std::string greek = "\xCE\xBA\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81";
    EXPECT_EQ(Utf8Prefix(greek, 7), greek.substr(0, 6));
}

// Every byte up to 32 separates words, and runs of them yield no empty words.
TEST(TextTest, SplitAtBlanksTakesTheRunsBetweenControlBytesAndSpaces) {
    const std::pair<std::string, std::vector<std::string_view>> cases[] = {
        {"", {}},
        {" \t\r\n ", {}},
        {"one", {"one"}},
        {"  a\tb\r\n c  ", {"a", "b", "c"}},
        {std::string("x\0y", 3), {"x", "y"}}, // every byte up to 32 separates
        {"caf\xC3\xA9 bar", {"caf\xC3\xA9", "bar"}},
    };
    for (const auto &[text, words] : cases)
        EXPECT_EQ(SplitAtBlanks(text), words) << text;
}

// The finder against the plain search of folded copies, for terms of every
// length at every place around the 16-byte steps, among bytes that differ from a
// letter by its case bit only ('@' '`' '[' '{') and bytes past ASCII.
TEST(TermFinderTest, FindsWhatAPlainSearchFinds) {
    const std::string alphabet = "aAbB@`[{\xC3\xA9z Z\n";
    // A fixed seed makes every run test the same texts.
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        // Text lengths are 0 to 69, so both sides of several 16-byte steps are covered.
        std::string text(static_cast<size_t>(random() % 70), ' ');
        for (char &c : text)
            c = alphabet[random() % alphabet.size()];
        for (size_t length = 1; length <= 5; ++length) {
            for (size_t start = 0; start + length <= text.size(); start += 3) {
                const std::string term = text.substr(start, length);
                for (const bool fold : {true, false}) {
                    const TermFinder finder(term, fold);
                    // Folding is expected for ASCII letters only, so '@' must never match '`', nor
                    // '[' match '{'.
                    const size_t expected = fold ? AsciiUpperCase(text).find(AsciiUpperCase(term))
                                                 : text.find(term);
                    ASSERT_EQ(finder.Find(text), expected) << '"' << text << "\" \"" << term << '"';
                    // StartOf is true exactly when the first match is at offset 0.
                    EXPECT_EQ(finder.StartOf(text), expected == 0);
                }
            }
        }
    }
    // Long terms, and terms that are nowhere.
    const std::string text = std::string(100, 'x') + "Needle in A haystack" + std::string(100, 'y');
    // The term follows the 100 x's, so its folded match is at 100.
    EXPECT_EQ(TermFinder("needle in a HAYSTACK", true).Find(text), 100u);
    EXPECT_EQ(TermFinder("needle in a HAYSTACK", false).Find(text), std::string::npos);
    EXPECT_EQ(TermFinder("needlf", true).Find(text), std::string::npos);
    // A text too short for a step of a long term, but longer than a title.
    EXPECT_EQ(TermFinder("needle in a HAYSTACK", true).Find("0123456789abcdef" + text.substr(100, 20)), 16u);
    // An empty term finds nothing, not a match at 0.
    EXPECT_EQ(TermFinder("", true).Find(text), std::string::npos);
    EXPECT_EQ(TermFinder("@", true).Find("`a"), std::string::npos);
}

} // namespace
} // namespace fern
