/*
 * Checks HistoryRing, a fixed run of slots that Record fills in turn. Each slot gets a label
 * "[tag] : text", a used flag and the text split into lines. HistoryIndex names the slot written
 * last, or -1 before any write, and PreviousHistoryText gives the slot before it with every line
 * ended by a newline.
 */
#include "monitor/history_ring.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

TEST(HistoryRingTest, PreviewCutsAtTwentyFiveBytes) {
    EXPECT_EQ(HistoryRing::Preview(std::string(24, 'a')), std::string(24, 'a'));
    // From 25 bytes on, the text is cut to 25 bytes and "..." is added; 24 bytes pass whole.
    EXPECT_EQ(HistoryRing::Preview(std::string(25, 'a')), std::string(25, 'a') + "...");
    EXPECT_EQ(HistoryRing::Preview(std::string(30, 'a')), std::string(25, 'a') + "...");
    // A character that the cut would split is left out whole: the label stays UTF-8.
    EXPECT_EQ(HistoryRing::Preview(std::string(24, 'a') + "é"), std::string(24, 'a') + "...");
}

TEST(HistoryRingTest, FirstChangesAndThePreviousText) {
    HistoryRing ring;
    EXPECT_EQ(ring.HistoryIndex(), -1);
    ring.Record("first\nsecond line", "D");
    EXPECT_EQ(ring.HistoryIndex(), 0);
    // At 17 bytes the text stays under the cut, so the label keeps its line break.
    EXPECT_EQ(ring[0].Label, "[D] : first\nsecond line");
    EXPECT_TRUE(ring[0].Used);
    EXPECT_EQ(ring[0].Text.View().ToList(), (StringList {"first", "second line"}));
    EXPECT_EQ(ring.PreviousHistoryText(), "");
    ring.Record("next", "D");
    EXPECT_EQ(ring.HistoryIndex(), 1);
    EXPECT_EQ(ring.PreviousHistoryText(), "first\nsecond line\n");
}

TEST(HistoryRingTest, WrapsAroundAfterTheLastSlot) {
    HistoryRing ring;
    // kSlotCount records fill slots 0 to 1,024, so the index stops on the last slot before
    // wrapping.
    for (int i = 0; i < HistoryRing::kSlotCount; ++i)
        ring.Record("text " + std::to_string(i), "D");
    EXPECT_EQ(ring.HistoryIndex(), 1024);
    EXPECT_EQ(ring.PreviousHistoryText(), "text 1023\n");
    ring.Record("text 1025", "D");
    EXPECT_EQ(ring.HistoryIndex(), 0);
    EXPECT_EQ(ring[0].Label, "[D] : text 1025");
    // Slot 1,024 holds the previous change, but the newest went to slot 0.
    EXPECT_EQ(ring.PreviousHistoryText(), "");
    ring.Record("text 1026", "D");
    EXPECT_EQ(ring.PreviousHistoryText(), "text 1025\n");
}

TEST(HistoryRingTest, ClearEmptiesSlotsButKeepsThePosition) {
    HistoryRing ring;
    ring.Record("a", "D");
    ring.Record("b", "D");
    ring.Clear();
    EXPECT_EQ(ring[0].Label, "");
    EXPECT_FALSE(ring[1].Used);
    EXPECT_TRUE(ring[1].Text.empty());
    // The previous text is still given after Clear, though the slots read empty.
    EXPECT_EQ(ring.PreviousHistoryText(), "a\n");
    ring.Record("c", "D");
    EXPECT_EQ(ring.HistoryIndex(), 2);
}

} // namespace
} // namespace fern
