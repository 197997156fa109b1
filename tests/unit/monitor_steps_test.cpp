/*
 * Checks three clipboard-monitor helpers as plain string functions: pulling an address out of
 * copied text, reading and applying stored replacement rules, and keyword matching with the title
 * given to an entry made from a caught text. Each test is table-driven and streams the input row
 * into the failure message, so a failing case names itself.
 */
#include "monitor/auto_change.h"
#include "monitor/keyword_catcher.h"
#include "monitor/url_collector.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

TEST(UrlCollectorTest, ExtractsOneAddress) {
    // The expected values show how the extractor chooses. A match ends at whitespace, a quote or
    // an angle bracket. The text is cut from the original, so "MAILTO:" keeps its case. When two
    // prefixes occur, the one that stands later in the text is returned.
    const std::pair<std::string, std::string> cases[] = {
        {"See http://example.org/page for more", "http://example.org/page"},
        {"<a href=\"https://x.org/a\">x</a>", "https://x.org/a"},
        {"MAILTO:ann@example.org", "MAILTO:ann@example.org"},
        {"first line http://a.org/\nsecond", "http://a.org/"},
        {"tab\thttp://a.org\tafter", "http://a.org"},
        {"'ftp://files.org'", "ftp://files.org"},
        // The later prefix standing after the other one wins.
        {"http://a.org ftp://b.org", "ftp://b.org"},
        {"steam://run/1 and file://c/d", "file://c/d"},
        // "FILE:" inside the upper-cased word "Profile:".
        {"My Profile: none", "file:"},
        {"no address here", ""},
    };
    for (const auto &[text, url] : cases)
        EXPECT_EQ(ExtractUrl(text), url) << text;
}

// The rows show the parsing rules. An item with one separator or none is rejected. An empty find
// or replacement field is accepted. Fields after the second are dropped, so "a|b|c|||" gives find
// "a" and replacement "b".
TEST(AutoChangeTest, ParsesStoredRules) {
    const struct {
        const char *item;
        std::optional<AutoChangeRule> rule;
    } cases[] = {
        {"teh|the|||", AutoChangeRule {"teh", "the"}},
        {"x||||", AutoChangeRule {"x", ""}},
        {"x|", std::nullopt},
        {"teh", std::nullopt},
        {"", std::nullopt},
        {"|x|||", AutoChangeRule {"", "x"}},
        {"a|b|c|||", AutoChangeRule {"a", "b"}},
    };
    for (const auto &c : cases) {
        const auto rule = ParseAutoChangeRule(c.item);
        // ASSERT rather than EXPECT, so that the body below never dereferences c.rule when only
        // the parsed rule holds a value.
        ASSERT_EQ(rule.has_value(), c.rule.has_value()) << c.item;
        if (rule) {
            EXPECT_EQ(rule->find, c.rule->find) << c.item;
            EXPECT_EQ(rule->replacement, c.rule->replacement) << c.item;
        }
    }
}

// Rules run in list order, each on the output of the ones before it, and a rule replaces every
// occurrence. "applied" counts rules that changed the text, not replacements: "ABC abc" becomes "x
// x" with applied 1. Rules a→b then b→c turn "a" into "c" with applied 2, while the reverse order
// stops at "b" with applied 1.
TEST(AutoChangeTest, AppliesRulesInOrder) {
    using Rules = std::vector<AutoChangeRule>;
    const auto sensitive = CaseSensitivity::Sensitive;
    const auto insensitive = CaseSensitivity::Insensitive;
    const struct {
        const char *name;
        Rules rules;
        CaseSensitivity sensitivity;
        std::string text;
        std::string expected;
        int applied;
    } cases[] = {
        {"case kept", {{"teh", "the"}}, sensitive, "Teh teh", "Teh the", 1},
        {"any case", {{"teh", "the"}}, insensitive, "Teh teh", "the the", 1},
        {"every occurrence", {{"abc", "x"}}, insensitive, "ABC abc", "x x", 1},
        {"chained", {{"a", "b"}, {"b", "c"}}, sensitive, "a", "c", 2},
        {"other order", {{"b", "c"}, {"a", "b"}}, sensitive, "a", "b", 1},
        {"empty find", {{"", "x"}}, sensitive, "text", "text", 0},
        {"deleting rule", {{"x", ""}}, sensitive, "axbx", "ab", 1},
        {"nothing found", {{"zzz", "y"}}, insensitive, "abc", "abc", 0},
    };
    for (const auto &c : cases) {
        const AutoChangeResult result = ApplyAutoChangeRules(c.text, c.rules, c.sensitivity);
        EXPECT_EQ(result.text, c.expected) << c.name;
        EXPECT_EQ(result.applied, c.applied) << c.name;
    }
}

TEST(KeywordCatcherTest, MatchesAndTitles) {
    EXPECT_TRUE(KeywordMatches("INVOICE 42", "invoice", CaseSensitivity::Insensitive));
    EXPECT_FALSE(KeywordMatches("INVOICE 42", "invoice", CaseSensitivity::Sensitive));
    // An empty keyword never matches, even case-insensitively.
    EXPECT_FALSE(KeywordMatches("anything", "", CaseSensitivity::Insensitive));
    EXPECT_EQ(CaughtEntryTitle("invoice", "09:07:03", "INVOICE 42"),
              "Keyword: [invoice] Auto Added (09:07:03) - INVOICE 42");
    // The caught text is kept whole up to 25 characters. Longer text is cut to its first 25 with
    // "..." appended, so 30 characters become 25 plus "...".
    EXPECT_EQ(CaughtEntryTitle("k", "T", std::string(25, 'x')),
              "Keyword: [k] Auto Added (T) - " + std::string(25, 'x'));
    EXPECT_EQ(CaughtEntryTitle("k", "T", std::string(30, 'x')),
              "Keyword: [k] Auto Added (T) - " + std::string(25, 'x') + "...");
}

} // namespace
} // namespace fern
