/*
 * Checks how LineList splits text into lines and writes it back: CR LF, LF and CR each end a line,
 * a final break opens no extra line, Text ends every line with a break while Joined only puts
 * breaks between lines, and a break inside an added line becomes a blank.
 */
#include "util/lines.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

TEST(LineListTest, FromTextBreaksAtEveryKindOfLineEnd) {
    const struct {
        std::string text;
        StringList lines;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a", {"a"}},
        {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n\nx", {"", "", "x"}},
    };
    for (const auto &c : cases) {
        const LineList list = LineList::FromText(c.text);
        EXPECT_EQ(list.View().ToList(), c.lines) << testing::PrintToString(c.text);
        EXPECT_EQ(list.size(), c.lines.size());
    }
}

TEST(LineListTest, EmptyListAndOneEmptyLineDiffer) {
    const LineList none;
    const LineList oneEmpty = LineList::FromList({""});
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(oneEmpty.size(), 1u);
    // Only Text tells these apart: the empty list gives "" and a single empty line gives one lone
    // break.
    EXPECT_EQ(none.View().Text(), "");
    EXPECT_EQ(oneEmpty.View().Text(), "\n");
}

TEST(LineListTest, TextEndsEveryLineWithThePlatformBreak) {
    const LineList list = LineList::FromList({"one", "", "two"});
    EXPECT_EQ(list.View().Text(), "one\n\ntwo\n");
    EXPECT_EQ(list.View().Joined(), "one\n\ntwo");
}

TEST(LineListTest, LineBreakInsideALineBecomesABlank) {
    LineList list;
    list.Add("a\nb");
    list.Add("c\r");
    EXPECT_EQ(list.View().ToList(), (StringList {"a b", "c "}));
}

TEST(LineListTest, IterationVisitsEachLineOnce) {
    const LineList list = LineList::FromList({"x", "", "y", ""});
    StringList seen;
    for (const std::string_view line : list.View())
        seen.emplace_back(line);
    EXPECT_EQ(seen, (StringList {"x", "", "y", ""}));
}

} // namespace
} // namespace fern
