/*
 * Tests the three-way merge of two libraries that matches entries by GUID. Each side pairs an
 * EntryTable with its MergeLists of tags and rules. The base is a MergeBase holding a hash per
 * GUID. MergeLibraries returns the merged table and lists, counts of conflicts and deletions, the
 * first side's removed GUIDs, and entries that did not fit. A MergeBase is built from a table,
 * updated with the delta a save wrote, and can follow an earlier base so that versions it saw
 * replaced give way instead of raising conflicts. Further cases check the lists' round trip
 * through an IniStore and the file names that sync engines give conflict copies.
 */
#include "library/entry_table.h"
#include "library/ini_store.h"
#include "library/library_file.h"
#include "library/library_merge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace fern {

// Lets gtest print MergeLists in failure messages: each tag as #name#= followed by its lines, then
// the rules.
void PrintTo(const MergeLists &lists, std::ostream *out) {
    for (const auto &[name, value] : lists.tags)
        *out << "#" << name << "#=" << ::testing::PrintToString(value) << " ";
    *out << "rules " << ::testing::PrintToString(lists.rules);
}

namespace {

// Passed to every merge as the suffix for conflict-copy titles; the expected titles below spell
// out the same text.
constexpr std::string_view kSuffix = " (conflict laptop 2026-12-16 09.30)";

// A side written as "GUID=text" items: the entry's title is its GUID, so a
// result reads as "title=text" in the merged order.
std::unique_ptr<EntryTable> tableOf(const StringList &items) {
    auto table = std::make_unique<EntryTable>();
    int slot = 0;
    for (const std::string &item : items) {
        // Everything before the first '=' is the GUID, which doubles as the title.
        const size_t equals = item.find('=');
        const std::string guid = item.substr(0, equals);
        // Each item becomes one clip line with type 0 and empty category and tags, so only the
        // title and text can differ between sides.
        table->Edit(slot++).Fill(guid, 0, LineList::FromList({item.substr(equals + 1)}).View(), "",
                                 "", guid);
    }
    return table;
}

// Reads a table back as title=joined text in slot order, the same form the expected rows use.
StringList itemsOf(const EntryTable &table) {
    StringList items;
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        if (table[slot].InUse())
            items.push_back(std::string(table[slot].Title()) + "=" + std::string(table[slot].Clip().Joined()));
    }
    return items;
}

// base is the last common version, disk and local are the two sides, merged is the expected result
// in slot order, and conflicts is the expected count.
struct EntryCase {
    const char *name;
    StringList base, disk, local, merged;
    int conflicts;
};

// The disk is the first side (its order kept), this program's table the second.
const EntryCase kEntryCases[] = {
    {"unchanged on both", {"A=1", "B=1"}, {"A=1", "B=1"}, {"A=1", "B=1"}, {"A=1", "B=1"}, 0},
    {"changed on disk only", {"A=1", "B=1"}, {"A=2", "B=1"}, {"A=1", "B=1"}, {"A=2", "B=1"}, 0},
    {"changed here only", {"A=1", "B=1"}, {"A=1", "B=1"}, {"A=1", "B=3"}, {"A=1", "B=3"}, 0},
    {"changed on both alike", {"A=1"}, {"A=2"}, {"A=2"}, {"A=2"}, 0},
    {"changed on both differently",
     {"A=1", "B=1"},
     {"A=2", "B=1"},
     {"A=3", "B=1"},
     {"A=2", "B=1", "A (conflict laptop 2026-12-16 09.30)=3"},
     1},
    {"deleted on disk, unchanged here", {"A=1", "B=1"}, {"B=1"}, {"A=1", "B=1"}, {"B=1"}, 0},
    {"deleted here, unchanged on disk", {"A=1", "B=1"}, {"A=1", "B=1"}, {"B=1"}, {"B=1"}, 0},
    {"deleted on disk, changed here", {"A=1", "B=1"}, {"B=1"}, {"A=5", "B=1"}, {"B=1", "A=5"}, 0},
    {"deleted here, changed on disk", {"A=1", "B=1"}, {"A=4", "B=1"}, {"B=1"}, {"A=4", "B=1"}, 0},
    {"deleted on both", {"A=1", "B=1"}, {"B=1"}, {"B=1"}, {"B=1"}, 0},
    {"new on both sides: the disk's order, then this side's new entries",
     {"A=1"},
     {"D=1", "A=1", "E=1"},
     {"F=1", "A=1", "G=1"},
     {"D=1", "A=1", "E=1", "F=1", "G=1"},
     0},
    {"the same GUID new on both with different texts", {}, {"N=1"}, {"N=2"},
     {"N=1", "N (conflict laptop 2026-12-16 09.30)=2"}, 1},
};

// A side that left an entry as the base had it gives way to the other side's change or deletion. A
// deletion loses to a change. Differing changes keep the disk's version in place and append this
// side's as a conflict copy. Entries new on this side follow the disk's entries.
TEST(LibraryMergeTest, ThreeWayByGuid) {
    for (const EntryCase &row : kEntryCases) {
        SCOPED_TRACE(row.name);
        // No tags or rules on any side, so only entries take part in the merge.
        const MergeLists none;
        const MergeBase base = MergeBase::Of(*tableOf(row.base), none);
        const auto disk = tableOf(row.disk);
        const auto local = tableOf(row.local);
        const MergeResult result
            = MergeLibraries(base, {*disk, none}, {*local, none}, kSuffix);
        EXPECT_EQ(itemsOf(*result.table), row.merged);
        EXPECT_EQ(result.conflicts, row.conflicts);
        // None of these tables come near the slot limit.
        EXPECT_TRUE(result.overflow.empty());
    }
}

// The conflict copy lands in slot 1, after the disk's entry. It keeps this side's type, lines,
// category and tags, under a suffixed title and a new GUID.
TEST(LibraryMergeTest, AConflictCopyGetsANewGuidAndKeepsTheRestOfItsEntry) {
    const MergeLists none;
    auto base = tableOf({"{G}=old"});
    auto disk = tableOf({"{G}=theirs"});
    auto local = std::make_unique<EntryTable>();
    local->Edit(0).Fill("{G}", 3, LineList::FromList({"mine", "two"}).View(), "Work", "t1", "{G}");
    const MergeResult result = MergeLibraries(MergeBase::Of(*base, none), {*disk, none},
                                              {*local, none}, kSuffix);
    const ClipEntry &copy = (*result.table)[1];
    EXPECT_EQ(copy.Title(), "{G}" + std::string(kSuffix));
    EXPECT_NE(copy.GUID(), "{G}");
    EXPECT_FALSE(copy.GUID().empty());
    EXPECT_EQ(copy.Clip().ToList(), (StringList {"mine", "two"}));
    EXPECT_EQ(copy.Category(), "Work");
    EXPECT_EQ(copy.Tags(), "t1");
    EXPECT_EQ(copy.Type(), 3);
    // Another machine merging the same conflict makes the same entry.
    const MergeResult again = MergeLibraries(MergeBase::Of(*base, none), {*disk, none},
                                             {*local, none}, kSuffix);
    // The copy's GUID comes out the same for the same inputs, so two merges of one conflict make
    // one entry.
    EXPECT_EQ((*again.table)[1].GUID(), copy.GUID());
}

// A default MergeBase knows no entries, so no absence counts as a deletion. A and D are kept, B
// matches, and C, which differs, gets a conflict copy.
TEST(LibraryMergeTest, WithoutABaseNothingIsDeletedAndDifferencesAreConflicts) {
    // A sync engine's conflict copy merged in: neither side's absences are deletions.
    const MergeLists none;
    const auto library = tableOf({"A=1", "B=1", "C=1"});
    const auto copy = tableOf({"B=1", "C=2", "D=1"});
    const MergeResult result = MergeLibraries(MergeBase(), {*library, none}, {*copy, none}, kSuffix);
    EXPECT_EQ(itemsOf(*result.table),
              (StringList {"A=1", "B=1", "C=1", "C (conflict laptop 2026-12-16 09.30)=2", "D=1"}));
    EXPECT_EQ(result.deleted, 0);
}

// Apply records what a save wrote: A's new hash and C's deletion. The replaced versions A=1 and
// C=1 then count as superseded, so a side still holding them gives way.
TEST(LibraryMergeTest, VersionsSeenReplacedGiveWay) {
    // This program loaded A=1, B=1, C=1, then saved A=2 and deleted C. A sync
    // engine's conflict copy from before that arrives.
    const MergeLists none;
    MergeBase base = MergeBase::Of(*tableOf({"A=1", "B=1", "C=1"}), none);
    const auto written = tableOf({"A=2"});
    base.Apply(MergeBase::DeltaOf({(*written)[0]}, {"C"}));
    const auto library = tableOf({"A=2", "B=1"});
    const auto stale = tableOf({"A=1", "B=1", "C=1", "D=1"});
    // Both orders are run, to show that the result does not depend on which side holds the stale
    // version.
    for (const bool asDisk : {false, true}) {
        SCOPED_TRACE(asDisk ? "the stale version on disk" : "the stale version as a copy");
        const MergeResult result = asDisk
            ? MergeLibraries(base, {*stale, none}, {*library, none}, kSuffix)
            : MergeLibraries(base, {*library, none}, {*stale, none}, kSuffix);
        StringList items = itemsOf(*result.table);
        std::sort(items.begin(), items.end());
        // A keeps its edit, C stays deleted, D is new: no conflict at all.
        EXPECT_EQ(items, (StringList {"A=2", "B=1", "D=1"}));
        EXPECT_EQ(result.conflicts, 0);
    }
    // The knowledge follows a base that replaces this one (a reload, a merge).
    MergeBase next = MergeBase::Of(*tableOf({"A=3", "B=1"}), none);
    next.Follow(base);
    const auto older = tableOf({"A=2"});
    const auto oldest = tableOf({"A=1"});
    EXPECT_TRUE(next.Superseded("A", MergeBase::EntryHash((*older)[0])));
    EXPECT_TRUE(next.Superseded("A", MergeBase::EntryHash((*oldest)[0])));
    // B=1 is still current in next rather than a version it has seen replaced.
    EXPECT_FALSE(next.Superseded("B", MergeBase::EntryHash((*tableOf({"B=1"}))[0])));
    // An entry a newer base lacks is not known as deleted: the file read may be
    // older, and a conflict copy that holds it brings it back.
    MergeBase without = MergeBase::Of(*tableOf({"A=3"}), none);
    without.Follow(next);
    const auto withB = tableOf({"A=3", "B=1"});
    const auto withoutB = tableOf({"A=3"});
    // With History() as the base, B's absence from withoutB is not a deletion, so withB brings it
    // back after A.
    const MergeResult back
        = MergeLibraries(without.History(), {*withoutB, none}, {*withB, none}, kSuffix);
    EXPECT_EQ(itemsOf(*back.table), (StringList {"A=3", "B=1"}));
}

// The library already holds an entry with the copy's text for A, so the merge adds no second
// conflict copy and counts no conflict.
TEST(LibraryMergeTest, AConflictAlreadyKeptIsNotKeptAgain) {
    // The other machine merged the conflict, then the sync engine's copy of this
    // side's version arrives: the library holds the copy's text already.
    const MergeLists none;
    const auto library = tableOf({"A=theirs", "B=1"});
    library->Edit(2).Fill("A (conflict laptop 2026-12-16 09.30)", 0,
                          LineList::FromList({"mine"}).View(), "", "", "{other}");
    const auto copy = tableOf({"A=mine", "B=1"});
    const MergeResult result
        = MergeLibraries(MergeBase(), {*library, none}, {*copy, none}, " (conflict DEV 2026-12-16)");
    EXPECT_EQ(itemsOf(*result.table),
              (StringList {"A=theirs", "B=1", "A (conflict laptop 2026-12-16 09.30)=mine"}));
    EXPECT_EQ(result.conflicts, 0);
}

// {AB} on disk is the same entry as {ab} in the base, so the disk counts as unchanged and local's
// edit wins.
TEST(LibraryMergeTest, GuidsMatchWithoutRegardToLetterCase) {
    const MergeLists none;
    auto side = [](std::string_view guid, std::string_view text) {
        auto table = std::make_unique<EntryTable>();
        table->Edit(0).Fill("T", 0, LineList::FromList({std::string(text)}).View(), "", "", guid);
        return table;
    };
    const auto base = side("{ab}", "1");
    const auto disk = side("{AB}", "1");
    const auto local = side("{ab}", "2");
    const MergeResult result
        = MergeLibraries(MergeBase::Of(*base, none), {*disk, none}, {*local, none}, kSuffix);
    EXPECT_EQ(itemsOf(*result.table), (StringList {"T=2"}));
}

// removed names the GUIDs of first-side entries that the merge deleted, and deleted counts them.
TEST(LibraryMergeTest, DeletedSectionsOfTheFirstSideAreNamed) {
    const MergeLists none;
    const auto base = tableOf({"A=1", "B=1"});
    const auto disk = tableOf({"A=1", "B=1"});
    const auto local = tableOf({"B=1"});
    const MergeResult result
        = MergeLibraries(MergeBase::Of(*base, none), {*disk, none}, {*local, none}, kSuffix);
    EXPECT_EQ(result.removed, (StringList {"A"}));
    EXPECT_EQ(result.deleted, 1);
}

// The disk fills every slot, so both of this side's new entries go to overflow, in their order,
// and the table stays full.
TEST(LibraryMergeTest, WhatPassesTheLimitIsLeftOver) {
    const MergeLists none;
    auto disk = std::make_unique<EntryTable>();
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        const std::string guid = "D" + std::to_string(slot);
        disk->Edit(slot).Fill(guid, 0, LineList::FromList({"x"}).View(), "", "", guid);
    }
    const auto local = tableOf({"L1=a", "L2=b"});
    const MergeResult result = MergeLibraries(MergeBase(), {*disk, none}, {*local, none}, kSuffix);
    EXPECT_EQ(result.table->CountInUse(), EntryTable::kSlotCount);
    ASSERT_EQ(result.overflow.size(), 2u);
    EXPECT_EQ(result.overflow[0].GUID(), "L1");
    EXPECT_EQ(result.overflow[1].GUID(), "L2");
}

// After Apply, A has no entry in the base. B's lookup, asked in lower case, returns the new hash,
// and C is added.
TEST(LibraryMergeTest, BaseFollowsWhatASaveWrote) {
    const MergeLists none;
    const auto table = tableOf({"A=1", "B=1"});
    MergeBase base = MergeBase::Of(*table, none);
    const auto changed = tableOf({"B=2", "C=1"});
    base.Apply(MergeBase::DeltaOf({(*changed)[0], (*changed)[1]}, {"A"}));
    EXPECT_FALSE(base.Entry("A"));
    EXPECT_EQ(base.Entry("b"), MergeBase::EntryHash((*changed)[0]));
    EXPECT_EQ(base.Entry("C"), MergeBase::EntryHash((*changed)[1]));
}

// The base, disk, local and expected lists for one tag-and-rule case; the entry tables stay empty.
struct ListCase {
    const char *name;
    MergeLists base, disk, local, merged;
};

// Builds MergeLists from tags and rules, with the rules listed first to match the aggregate's
// member order.
MergeLists tags(std::vector<std::pair<std::string, StringList>> items, StringList rules = {}) {
    return {std::move(rules), std::move(items)};
}

// Tags merge by name the way entries merge by GUID, with names compared without letter case, so
// SIG is the same tag as sig. Rules merge as a set of whole strings: one removed on a side that
// left the others alone stays gone.
TEST(LibraryMergeTest, TagsByNameAndRulesAsASet) {
    const ListCase cases[] = {
        {"a tag changed on one side", tags({{"sig", {"a"}}}), tags({{"sig", {"a"}}}),
         tags({{"sig", {"b"}}}), tags({{"sig", {"b"}}})},
        {"a tag changed on both", tags({{"sig", {"a"}}}), tags({{"sig", {"b"}}}),
         tags({{"SIG", {"c"}}}),
         tags({{"sig", {"b"}}, {"SIG (conflict laptop 2026-12-16 09.30)", {"c"}}})},
        {"a tag deleted on disk, unchanged here", tags({{"x", {"1"}}, {"y", {"1"}}}),
         tags({{"y", {"1"}}}), tags({{"x", {"1"}}, {"y", {"1"}}}), tags({{"y", {"1"}}})},
        {"a tag deleted here, changed on disk", tags({{"x", {"1"}}}), tags({{"x", {"2"}}}),
         tags({}), tags({{"x", {"2"}}})},
        {"new tags on both", tags({}), tags({{"d", {"1"}}}), tags({{"l", {"1"}}}),
         tags({{"d", {"1"}}, {"l", {"1"}}})},
        {"rules: one deleted here, one added on each side", tags({}, {"a|1|||", "b|2|||"}),
         tags({}, {"a|1|||", "b|2|||", "c|3|||"}), tags({}, {"b|2|||", "d|4|||"}),
         tags({}, {"b|2|||", "c|3|||", "d|4|||"})},
        {"rules: deleted on disk", tags({}, {"a|1|||"}), tags({}, {}), tags({}, {"a|1|||"}),
         tags({}, {})},
    };
    // Empty tables on every side keep entries out of these cases.
    const EntryTable empty;
    for (const ListCase &row : cases) {
        SCOPED_TRACE(row.name);
        const MergeResult result = MergeLibraries(MergeBase::Of(empty, row.base),
                                                  {empty, row.disk}, {empty, row.local}, kSuffix);
        EXPECT_EQ(result.lists, row.merged);
    }
}

// Write replaces the tag sections: Mojo_old, whose tag is no longer listed, is removed, and
// reading the store back gives equal lists.
TEST(LibraryMergeTest, ListsRoundTripThroughTheStoreAndDroppedTagsLeave) {
    IniStore store = IniStore::FromBytes("[MojoTags]\r\nCount=2\r\n1=old\r\n2=keep\r\n"
                                         "[Mojo_old]\r\nCount=1\r\n1=x\r\n"
                                         "[Mojo_keep]\r\nCount=1\r\n1=y\r\n");
    const MergeLists lists = tags({{"keep", {"y", "z"}}, {"new", {"n"}}}, {"a|b|||"});
    lists.Write(store);
    EXPECT_FALSE(store.SectionExists("Mojo_old"));
    EXPECT_EQ(MergeLists::Read(store), lists);
}

// MatchConflictCopy recognises a candidate as a conflict copy of the given library name and
// reports the engine, host and date it carries. The stem and the extension must match, the date
// must be complete, a time is kept to hours and minutes, and a trailing counter such as (1) is
// ignored.
TEST(LibraryMergeTest, ConflictCopiesOfTheSyncEngines) {
    struct Row {
        const char *candidate;
        std::optional<ConflictCopy> expected;
    };
    const Row rows[] = {
        {"snips.sync-conflict-20261216-093012-ABCDEFG.fernNest",
         ConflictCopy {"Syncthing", "ABCDEFG", "2026-12-16 09.30"}},
        {"snips (conflicted copy 2026-12-16 093012).fernNest",
         ConflictCopy {"Nextcloud", "", "2026-12-16 09.30"}},
        {"snips (laptop's conflicted copy 2026-12-16).fernNest",
         ConflictCopy {"Dropbox", "laptop", "2026-12-16"}},
        {"snips (laptop's conflicted copy 2026-12-16) (1).fernNest",
         ConflictCopy {"Dropbox", "laptop", "2026-12-16"}},
        {"snips.fernNest", std::nullopt},
        {"other.sync-conflict-20261216-093012-ABCDEFG.fernNest", std::nullopt},
        {"snips.sync-conflict-2026-093012-ABCDEFG.fernNest", std::nullopt},
        {"snips.sync-conflict-20261216-093012-ABCDEFG.txt", std::nullopt},
        {"snips (copy).fernNest", std::nullopt},
        {"snips (changed elsewhere 2026-12-16 09.30.12).fernNest", std::nullopt},
        {"snips (laptop's conflicted copy someday).fernNest", std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.candidate);
        const auto found = MatchConflictCopy("snips.fernNest", row.candidate);
        // Checking presence first keeps the field comparisons from touching an empty optional.
        ASSERT_EQ(found.has_value(), row.expected.has_value());
        if (found) {
            EXPECT_EQ(found->engine, row.expected->engine);
            EXPECT_EQ(found->host, row.expected->host);
            EXPECT_EQ(found->date, row.expected->date);
        }
    }
}

} // namespace
} // namespace fern
