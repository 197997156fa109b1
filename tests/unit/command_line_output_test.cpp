/*
 * Checks how script results are printed: TabField escapes a field so every tab-separated row stays
 * on one line, JsonString makes a JSON string literal from any bytes, and RenderResult writes
 * entry or history rows as tab-separated lines or, with its second argument true, as an indented
 * JSON array.
 */
#include "app/command_line_output.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

TEST(CommandLineOutputTest, TabSeparatedRowsStayOneLineEach) {
    const struct {
        const char *text;
        const char *field;
    } cases[] = {
        {"plain", "plain"},
        {"a\tb", "a\\tb"},
        {"two\nlines", "two\\nlines"},
        {"cr\r\nlf", "cr\\r\\nlf"},
        {"back\\slash", "back\\\\slash"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TabField(c.text), c.field) << c.text;

    ScriptResult result;
    result.output = ScriptResult::Output::Entries;
    // Rows are slot, title, category, tags, GUID; the tab form leaves the slot out, and empty
    // fields give adjacent tabs.
    result.entries = {{0, "title", "cat", "x\ty", "{G}"}, {1, "a\nb", "", "", "{H}"}};
    EXPECT_EQ(RenderResult(result, false).out, "title\tcat\tx\\ty\t{G}\na\\nb\t\t\t{H}\n");
    result.output = ScriptResult::Output::History;
    result.history = {{"[now] : two\nlines", "two\nlines"}};
    // A history row prints only its label in the tab form.
    EXPECT_EQ(RenderResult(result, false).out, "[now] : two\\nlines\n");
}

// Quotes, backslashes and control bytes are escaped; well-formed multibyte characters pass
// unchanged; a truncated, overlong or surrogate sequence becomes one fixed three-byte substitute
// per rejected byte.
TEST(CommandLineOutputTest, JsonStringsAreValidWhateverTheBytes) {
    const struct {
        std::string text;
        const char *literal;
    } cases[] = {
        {"plain", "\"plain\""},
        {"quote \" and \\", "\"quote \\\" and \\\\\""},
        {"tab\tline\nfeed\r", "\"tab\\tline\\nfeed\\r\""},
        {std::string("nul\0bell\a", 9), "\"nul\\u0000bell\\u0007\""},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xBF", "\"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\xBF\""},
        {"cut \xC3", "\"cut \xEF\xBF\xBD\""}, // a character cut short
        {"\xFF\xFE", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""}, // overlong
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""}, // a surrogate
    };
    for (const auto &c : cases)
        EXPECT_EQ(JsonString(c.text), c.literal) << testing::PrintToString(c.text);
}

TEST(CommandLineOutputTest, JsonArraysOfRows) {
    ScriptResult result;
    result.output = ScriptResult::Output::Entries;
    // No rows still gives the brackets, each on its own line.
    EXPECT_EQ(RenderResult(result, true).out, "[\n]\n");
    result.entries = {{3, "T", "C", "", "{G}"}, {4, "U", "", "", "{H}"}};
    // Four spaces per level, keys in a fixed order, and the slot written as a bare number.
    EXPECT_EQ(RenderResult(result, true).out,
              "[\n    {\n        \"slot\": 3,\n        \"title\": \"T\",\n        \"category\": "
              "\"C\",\n        \"tags\": \"\",\n        \"guid\": \"{G}\"\n    },\n    {\n        "
              "\"slot\": 4,\n        \"title\": \"U\",\n        \"category\": \"\",\n        "
              "\"tags\": \"\",\n        \"guid\": \"{H}\"\n    }\n]\n");
    result.output = ScriptResult::Output::History;
    result.history = {{"[now] : x", "x"}};
    EXPECT_EQ(RenderResult(result, true).out,
              "[\n    {\n        \"label\": \"[now] : x\",\n        \"text\": \"x\"\n    }\n]\n");
}

} // namespace
} // namespace fern
