/*
 * Tests EntryTable, a fixed set of kSlotCount ClipEntry slots written through `Edit(i)` and read
 * through `[i]`, and the ClipEntry setters. `FindFreeSlot` returns the lowest slot not in use, or
 * -1 when there is none; `CountInUse` counts filled slots. `HoldsText` matches a text against
 * entries regardless of case, blanks at the ends and the line-break form, and must follow every
 * Fill, SetClip, SetTitle, Empty and Reset. Slots are made in blocks, so slots in blocks never
 * touched must read as empty. `Reset` frees every slot but leaves GUID, category and tags in
 * place.
 */
#include "library/entry_table.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

void fill(ClipEntry &slot, std::string_view title) {
    // Type 1, one line "line", category "Cat", tags "TAG" and GUID "{GUID}", which the Reset test
    // reads back.
    slot.Fill(title, 1, LineList::FromList({"line"}).View(), "Cat", "TAG", "{GUID}");
}

TEST(EntryTableTest, FindFreeSlotTakesTheLowestGap) {
    EntryTable table;
    EXPECT_EQ(table.FindFreeSlot(), 0);
    fill(table.Edit(0), "a");
    fill(table.Edit(1), "b");
    fill(table.Edit(3), "d");
    // Slot 2 is the gap below the filled slot 3.
    EXPECT_EQ(table.FindFreeSlot(), 2);
}

TEST(EntryTableTest, ABlankTitleIsStillAnEntry) {
    EntryTable table;
    // A blank title still marks the slot as in use, though `HoldsText` skips such entries.
    fill(table.Edit(0), "   ");
    EXPECT_TRUE(table[0].InUse());
    EXPECT_EQ(table.FindFreeSlot(), 1);
}

TEST(EntryTableTest, FullTableHasNoFreeSlot) {
    EntryTable table;
    for (int i = 0; i < EntryTable::kSlotCount; ++i)
        fill(table.Edit(i), "x");
    // -1 once every slot is filled.
    EXPECT_EQ(table.FindFreeSlot(), -1);
    EXPECT_EQ(table.CountInUse(), EntryTable::kSlotCount);
}

// Slots are made a block at a time; the slots at the edges of blocks, and those
// of blocks never touched, must read and count like any other.
TEST(EntryTableTest, SlotsOfEveryBlockBehaveAlike) {
    EntryTable table;
    // The generation before any edit, for `ChangedSince` below.
    const uint64_t start = table.Generation();
    for (int slot = 0; slot < 1024; ++slot)
        fill(table.Edit(slot), "first block");
    EXPECT_EQ(table.FindFreeSlot(), 1024); // in a block not made yet
    EXPECT_FALSE(table[1024].InUse());
    // A slot in a block never touched reads as an empty title and an empty clip.
    EXPECT_EQ(table[50000].Title(), "");
    EXPECT_TRUE(table[50000].Clip().empty());

    table.Edit(EntryTable::kSlotCount - 1)
        .Fill("last", 0, LineList::FromText("far away").View(), "", "", "{LAST}");
    table.Edit(1024).Fill("next", 0, LineList::FromText("near").View(), "", "", "{NEXT}");
    // The 1024 slots of the first block plus the two filled here: 1026.
    EXPECT_EQ(table.CountInUse(), 1026);
    // Slot 1024 is taken now, so the lowest gap moves to 1025.
    EXPECT_EQ(table.FindFreeSlot(), 1025);
    // "FAR AWAY" matches "far away" because case is ignored.
    EXPECT_TRUE(table.HoldsText("FAR AWAY"));
    EXPECT_TRUE(table.HoldsText("near"));
    // Only the edited slot counts as changed since the start; an untouched one does not.
    EXPECT_TRUE(table.ChangedSince(EntryTable::kSlotCount - 1, start));
    EXPECT_FALSE(table.ChangedSince(50000, start));

    // `Empty` frees the slot and drops its text from `HoldsText`.
    table.Edit(EntryTable::kSlotCount - 1).Empty();
    EXPECT_FALSE(table.HoldsText("far away"));
    table.Reset();
    EXPECT_EQ(table.CountInUse(), 0);
    EXPECT_EQ(table.FindFreeSlot(), 0);
    EXPECT_FALSE(table.HoldsText("near"));
    EXPECT_EQ(table[1024].GUID(), "{NEXT}"); // leftovers stay, as in any slot
}

TEST(EntryTableTest, ResetEmptiesSlotsAndKeepsLeftovers) {
    EntryTable table;
    fill(table.Edit(5), "five");
    table.Reset();
    EXPECT_EQ(table.CountInUse(), 0);
    EXPECT_EQ(table[5].Title(), "");
    EXPECT_EQ(table[5].Type(), 0);
    EXPECT_TRUE(table[5].Clip().empty());
    // Reset cleared title, type and clip but kept GUID, category and tags.
    EXPECT_EQ(table[5].GUID(), "{GUID}");
    EXPECT_EQ(table[5].Category(), "Cat");
    EXPECT_EQ(table[5].Tags(), "TAG");
}

TEST(ClipEntryTest, EachSetterKeepsTheOtherFields) {
    ClipEntry entry;
    entry.Fill("Title", 1, LineList::FromList({"a", "", "b"}).View(), "Cat", "T1,T2", "{G}");
    entry.SetTitle("New title");
    entry.SetCategory("");
    entry.SetTags("X");
    entry.SetGUID("{H}");
    EXPECT_EQ(entry.Title(), "New title");
    EXPECT_EQ(entry.Category(), "");
    EXPECT_EQ(entry.Tags(), "X");
    EXPECT_EQ(entry.GUID(), "{H}");
    EXPECT_EQ(entry.Type(), 1);
    EXPECT_EQ(entry.Clip().ToList(), (StringList {"a", "", "b"}));
    // A list holding one empty line is one line, not an empty clip.
    entry.SetClip(LineList::FromList({""}).View());
    EXPECT_EQ(entry.Clip().size(), 1u);
    EXPECT_EQ(entry.Title(), "New title");
}

TEST(ClipEntryTest, SettingAFieldFromItsOwnBytes) {
    ClipEntry entry;
    entry.Fill("Title", 0, LineList::FromList({"text"}).View(), "Category", "", "{G}");
    // The new value is read from the entry's own storage; the result must still be the category's
    // text.
    entry.SetTitle(entry.Category());
    entry.SetClip(entry.Clip());
    EXPECT_EQ(entry.Title(), "Category");
    EXPECT_EQ(entry.Clip().ToList(), StringList {"text"});
}

TEST(ClipEntryTest, CopiesAreIndependent) {
    ClipEntry a;
    a.Fill("A", 1, LineList::FromList({"x"}).View(), "", "", "{A}");
    // The copy gets its own fields: changing `b` leaves `a` as it was.
    ClipEntry b = a;
    b.SetTitle("B");
    EXPECT_EQ(a.Title(), "A");
    EXPECT_EQ(b.Title(), "B");
    EXPECT_EQ(b.GUID(), "{A}");
}

} // namespace
} // namespace fern

namespace fern {
namespace {

TEST(EntryTableTest, HoldsTextFollowsEveryChange) {
    EntryTable table;
    table.Edit(4).Fill("four", 0, LineList::FromList({"Alpha", "beta"}).View(), "", "", "{4}");
    // Any line break form matches: a copied text may come with another.
    EXPECT_TRUE(table.HoldsText(" ALPHA\r\nBETA\r\n\t"));
    // LF alone and CR alone match like CRLF.
    EXPECT_TRUE(table.HoldsText("alpha\nbeta"));
    EXPECT_TRUE(table.HoldsText("alpha\rbeta\n"));
    // An extra empty line makes a different text.
    EXPECT_FALSE(table.HoldsText("alpha\n\nbeta"));
    // Only the whole text matches, not one of its lines.
    EXPECT_FALSE(table.HoldsText("Alpha"));

    table.Edit(4).SetClip(LineList::FromText("gamma").View());
    // SetClip replaces the old text in the lookup.
    EXPECT_FALSE(table.HoldsText("alpha\r\nbeta"));
    EXPECT_TRUE(table.HoldsText("Gamma"));

    table.Edit(4).SetTitle("   "); // a blank title is not looked at
    EXPECT_FALSE(table.HoldsText("gamma"));
    table.Edit(4).SetTitle("back");
    EXPECT_TRUE(table.HoldsText("gamma"));

    table.Edit(9).Fill("nine", 0, LineList::FromText("gamma").View(), "", "", "{9}");
    table.Edit(4).Empty();
    // Emptying slot 4 must not remove a text that slot 9 also holds.
    EXPECT_TRUE(table.HoldsText("gamma")); // slot 9 still holds it
    table.Reset();
    // Reset removes every text from the lookup.
    EXPECT_FALSE(table.HoldsText("gamma"));
}

} // namespace
} // namespace fern
