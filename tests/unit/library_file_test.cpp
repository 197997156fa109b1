/*
 * Tests how the library file is saved and loaded. WriteLibrary turns an EntryTable into an
 * IniStore: a counted [Contents] list of GUIDs, plus one section per GUID holding that entry's
 * keys. ReadLibrary fills a table from a store and reports the layout it found and how many
 * entries did not fit. It reads either that current layout or an older one made of numbered
 * Contents_N sections. DeadSections picks which deleted GUIDs no live entry still names, and
 * WhyNotALibrary screens raw bytes before any read. The cases cover round trips, damaged,
 * duplicated and oversized input, and saved inputs found by fuzzing.
 */
#include "library/entry_table.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "library/library_file.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

namespace fern {
namespace {

// Fills one slot with the given title, type, clip lines and GUID, plus the fixed category "Work"
// and tags "A,B" that the round-trip checks expect to get back; the type defaults to 1.
void fill(ClipEntry &slot, std::string_view title, const StringList &lines, std::string_view guid,
          uint8_t type = 1) {
    slot.Fill(title, type, LineList::FromList(lines).View(), "Work", "A,B", guid);
}

// Parses the text as an in-memory store and reads it into the table, so each case starts from
// plain bytes with no file on disk.
LibraryReadResult readInto(std::string_view text, EntryTable &table) {
    return ReadLibrary(IniStore::FromBytes(text), table);
}

// Slots 3 and 7 come back as slots 0 and 1. The Contents list names the GUIDs in slot order, and
// loading puts the nth listed GUID in slot n-1, so the gaps close.
TEST(LibraryFileTest, SaveThenLoadPacksEntriesIntoTheLowestSlots) {
    EntryTable table;
    // Type 0 and an empty middle line check that neither a zero value nor a blank clip line is
    // lost on the way through the file.
    fill(table.Edit(3), "Three", {"a", "", "b"}, "{33333333-0000-4000-8000-000000000003}", 0);
    fill(table.Edit(7), "Seven", {}, "{77777777-0000-4000-8000-000000000007}");
    IniStore store = IniStore::FromBytes("");
    WriteLibrary(store, table);

    StringList contents;
    // Contents is stored as a counted list, so it is read back as the plain list of section names.
    ReadCountedList(store, "Contents", contents, "");
    EXPECT_EQ(contents,
              (StringList {"{33333333-0000-4000-8000-000000000003}",
                           "{77777777-0000-4000-8000-000000000007}"}));
    StringList section;
    // An entry with no clip lines still writes ClipCount=0, and the keys come out in this fixed
    // order.
    store.ReadSectionLines("{77777777-0000-4000-8000-000000000007}", section);
    EXPECT_EQ(section,
              (StringList {"Title=Seven", "Type=1", "Category=Work", "Tags=A,B",
                           "GUID={77777777-0000-4000-8000-000000000007}", "ClipCount=0"}));

    EntryTable loaded;
    // Reloading from the saved bytes, not from the same store object, shows that the text alone
    // carries every field.
    const auto result = ReadLibrary(IniStore::FromBytes(store.ToBytes()), loaded);
    EXPECT_EQ(result.layout, LibraryReadResult::Layout::Current);
    EXPECT_EQ(loaded[0].Title(), "Three");
    EXPECT_EQ(loaded[0].Type(), 0);
    EXPECT_EQ(loaded[0].Clip().ToList(), (StringList {"a", "", "b"}));
    EXPECT_EQ(loaded[0].Category(), "Work");
    EXPECT_EQ(loaded[0].Tags(), "A,B");
    EXPECT_EQ(loaded[0].GUID(), "{33333333-0000-4000-8000-000000000003}");
    EXPECT_EQ(loaded[1].Title(), "Seven");
    EXPECT_TRUE(loaded[1].Clip().empty());
    EXPECT_EQ(loaded.CountInUse(), 2);
}

// Few deleted GUIDs are looked for along the list, many through an index: both
// must give the same answer.
TEST(LibraryFileTest, DeadSectionsAreTheDeletedGuidsNoLiveEntryNames) {
    // A thousand live GUIDs, {G0} to {G999}, so the cases can match entries at both ends of the
    // list ({G1}, {g999}).
    GuidList live;
    for (int i = 0; i < 1000; ++i)
        live.Add("{G" + std::to_string(i) + "}");
    const struct {
        StringList deleted, dead;
    } cases[] = {
        {{}, {}},
        {{"{X}"}, {"{X}"}},
        {{"{G5}"}, {}}, // a live entry still names it
        {{"{g5}", "{X}"}, {"{X}"}}, // any letter case
        {{"{X1}", "{G1}", "{X2}", "{g999}", "{X3}", "{X4}"}, {"{X1}", "{X2}", "{X3}", "{X4}"}},
    };
    // Deleted GUIDs that a live entry matches are dropped wherever they sit; the rest keep their
    // order.
    for (const auto &c : cases)
        EXPECT_EQ(DeadSections(c.deleted, live), c.dead) << testing::PrintToString(c.deleted);
}

// An empty table still writes a Contents section with Count=0. That is what makes the file read
// back as the current layout rather than the older one.
TEST(LibraryFileTest, EmptyTableIsSavedAsCurrentLayout) {
    EntryTable table;
    IniStore store = IniStore::FromBytes("");
    WriteLibrary(store, table);
    // Lines end in CRLF, and the section is followed by a blank line.
    EXPECT_EQ(store.ToBytes(), "[Contents]\r\nCount=0\r\n\r\n");
    EntryTable loaded;
    EXPECT_EQ(readInto(store.ToBytes(), loaded).layout, LibraryReadResult::Layout::Current);
    EXPECT_EQ(loaded.CountInUse(), 0);
}

// Sections the table does not own survive a save, and so does the section of an entry deleted
// since the load; only the Contents list is rewritten.
TEST(LibraryFileTest, OtherSectionsAndDeletedEntriesStayInTheFile) {
    IniStore store = IniStore::FromBytes(
        "[Contents]\r\nCount=2\r\n1={A}\r\n2={B}\r\n[{A}]\r\nTitle=A\r\n[{B}]\r\nTitle=B\r\n"
        "[MojoTags]\r\nCount=1\r\n1=sig\r\n[Mojo_sig]\r\nCount=1\r\n1=Regards\r\n"
        "[AutoChange]\r\nCount=1\r\n1=teh|the|||\r\n");
    EntryTable table;
    ReadLibrary(store, table);
    table.Edit(0).Empty(); // deleted since the last save
    WriteLibrary(store, table);
    const IniStore saved = IniStore::FromBytes(store.ToBytes());
    // {B} moves up to key 1 and key 2 is gone, so a shorter list leaves no stale trailing key
    // behind.
    EXPECT_EQ(saved.ReadString("Contents", "1", "-"), "{B}");
    EXPECT_EQ(saved.ReadString("Contents", "2", "-"), "-");
    EXPECT_EQ(saved.ReadString("{A}", "Title", "-"), "A"); // left in place, no longer listed
    // Tag and rule sections that the entry table knows nothing about are left exactly as they
    // were.
    EXPECT_EQ(saved.ReadString("Mojo_sig", "1", "-"), "Regards");
    EXPECT_EQ(saved.ReadString("AutoChange", "1", "-"), "teh|the|||");
    EntryTable reloaded;
    ReadLibrary(saved, reloaded);
    EXPECT_EQ(reloaded.CountInUse(), 1);
    EXPECT_EQ(reloaded[0].Title(), "B");
}

// Writing the same table into a store loaded from its own output leaves Changed() false, so an
// unedited save can be told apart from a real change.
TEST(LibraryFileTest, UnchangedLibraryLeavesTheStoreUnchanged) {
    EntryTable table;
    fill(table.Edit(0), "A", {"x"}, "{A}");
    IniStore store = IniStore::FromBytes("");
    WriteLibrary(store, table);
    IniStore again = IniStore::FromBytes(store.ToBytes());
    WriteLibrary(again, table);
    EXPECT_FALSE(again.Changed());
}

// Count=-1 in Contents makes the reader fall back to the numbered Contents_N sections, where N is
// the slot number.
TEST(LibraryFileTest, OlderLayout) {
    EntryTable table;
    const auto result
        = readInto("[Contents]\r\nCount=-1\r\n"
                   "[Contents_0]\r\nTitle=Zero\r\nGUID={Z}\r\nClipCount=1\r\nClipLine0=z\r\n"
                   "[Contents_5]\r\nTitle=Five\r\nType=0\r\n"
                   "[Contents_6]\r\nTitle=\r\nGUID={EMPTYTITLE}\r\n"
                   "[Contents_7]\r\nGUID={NOTITLE}\r\n",
                   table);
    // Contents_6 has an empty Title and Contents_7 none at all; both are skipped, which leaves
    // only slots 0 and 5 in use.
    EXPECT_EQ(result.layout, LibraryReadResult::Layout::Older);
    EXPECT_EQ(table[0].Title(), "Zero");
    EXPECT_EQ(table[0].GUID(), "{Z}");
    EXPECT_EQ(table[0].Type(), 1); // the older layout's default
    EXPECT_EQ(table[0].Clip().ToList(), StringList {"z"});
    EXPECT_EQ(table[5].Title(), "Five");
    // An explicit Type=0 overrides the older layout's default of 1.
    EXPECT_EQ(table[5].Type(), 0);
    EXPECT_EQ(table[5].GUID().size(), 38u); // none stored: a new one
    EXPECT_EQ(table.CountInUse(), 2);
}

// Contents_05 is refused for its leading zero and Contents_x for having no number. Contents_100000
// lies past the last slot, 99999. The prefix matches in any letter case, so only slots 7 and 99999
// load.
TEST(LibraryFileTest, OlderLayoutSectionNames) {
    EntryTable table;
    readInto("[Contents_05]\r\nTitle=leading zero\r\n[contents_7]\r\nTitle=lower case\r\n"
             "[Contents_100000]\r\nTitle=beyond\r\n[Contents_99999]\r\nTitle=last\r\n"
             "[Contents_x]\r\nTitle=no number\r\n",
             table);
    EXPECT_EQ(table[7].Title(), "lower case");
    EXPECT_EQ(table[99999].Title(), "last");
    EXPECT_EQ(table.CountInUse(), 2);
}

// With no stored GUID, a fresh one is made at each read, so two loads of the same text disagree.
TEST(LibraryFileTest, OlderLayoutGetsANewGuidOnEveryLoad) {
    const char *text = "[Contents_0]\r\nTitle=No GUID\r\n";
    EntryTable first;
    EntryTable second;
    readInto(text, first);
    readInto(text, second);
    EXPECT_NE(first[0].GUID(), second[0].GUID());
}

// Reading the older layout and writing it back adds a Contents list. The next read therefore takes
// the current layout and keeps the stored GUID.
TEST(LibraryFileTest, OlderLayoutSavedGainsAContentsList) {
    EntryTable table;
    IniStore store = IniStore::FromBytes("[Contents_2]\r\nTitle=Two\r\nGUID={TWO}\r\n");
    ReadLibrary(store, table);
    WriteLibrary(store, table);
    EntryTable reloaded;
    EXPECT_EQ(readInto(store.ToBytes(), reloaded).layout, LibraryReadResult::Layout::Current);
    EXPECT_EQ(reloaded[0].Title(), "Two");
    EXPECT_EQ(reloaded[0].GUID(), "{TWO}");
}

// An empty GUID is replaced by a new one. A GUID already taken by an earlier slot, compared
// without letter case, is also replaced, while its entry is still loaded.
TEST(LibraryFileTest, EmptyOrRepeatedGuidsAreReplaced) {
    EntryTable table;
    readInto("[Contents_0]\r\nTitle=A\r\nGUID=\r\n[Contents_1]\r\nTitle=B\r\nGUID={X}\r\n"
             "[Contents_2]\r\nTitle=C\r\nGUID={x}\r\n",
             table);
    EXPECT_EQ(table[0].GUID().size(), 38u);
    EXPECT_EQ(table[1].GUID(), "{X}");
    EXPECT_NE(table[2].GUID(), "{x}"); // same section name, ignoring case
    EXPECT_EQ(table[2].Title(), "C");

    EntryTable listed;
    // In the current layout, the same GUID listed twice loads both slots from the one section;
    // only the second slot gets a new GUID.
    readInto("[Contents]\r\nCount=2\r\n1={A}\r\n2={A}\r\n[{A}]\r\nTitle=A\r\n", listed);
    EXPECT_EQ(listed[0].GUID(), "{A}");
    EXPECT_EQ(listed[1].Title(), "A");
    EXPECT_NE(listed[1].GUID(), "{A}");
}

// Damaged files never crash or hang; each loads what can be read.
TEST(LibraryFileTest, DamagedFiles) {
    const struct {
        const char *name;
        std::string text;
        StringList titles; // of the slots in use, in slot order
    } cases[] = {
        {"empty file", "", {}},
        {"binary garbage", std::string("\x00\xFF[\x01\r\x1A]\n\xFE=\x80", 12), {}},
        {"huge count", "[Contents]\r\nCount=2000000000\r\n1={A}\r\n[{A}]\r\nTitle=A\r\n", {"A"}},
        {"negative count", "[Contents]\r\nCount=-5\r\n1={A}\r\n[{A}]\r\nTitle=A\r\n", {}},
        {"listed GUID without section",
         "[Contents]\r\nCount=2\r\n1={MISSING}\r\n2={B}\r\n[{B}]\r\nTitle=B\r\n",
         {"B"}},
        {"section without title",
         "[Contents]\r\nCount=2\r\n1={A}\r\n2={B}\r\n[{A}]\r\nTags=x\r\n[{B}]\r\nTitle=B\r\n",
         {"B"}},
        {"GUID with blanks", "[Contents]\r\nCount=1\r\n1= {A} \r\n[{A}]\r\nTitle=A\r\n", {"A"}},
        {"clip count beyond the lines",
         "[Contents]\r\nCount=1\r\n1={A}\r\n[{A}]\r\nTitle=A\r\nClipCount=2000000000\r\n"
         "ClipLine0=x\r\n",
         {"A"}},
    };
    for (const auto &c : cases) {
        EntryTable table;
        readInto(c.text, table);
        StringList titles;
        // Walks every slot, so the collected titles are those of the slots in use, in slot order.
        for (int i = 0; i < EntryTable::kSlotCount; ++i) {
            if (table[i].InUse())
                titles.emplace_back(table[i].Title());
        }
        EXPECT_EQ(titles, c.titles) << c.name;
    }
}

// A blank Contents item leaves its slot empty instead of pulling later entries forward, so {C}
// stays at slot 2; only saving packs the slots.
TEST(LibraryFileTest, ListedSlotsKeepTheirPositions) {
    EntryTable table;
    readInto("[Contents]\r\nCount=3\r\n1={A}\r\n2=\r\n3={C}\r\n[{A}]\r\nTitle=A\r\n"
             "[{C}]\r\nTitle=C\r\n",
             table);
    EXPECT_EQ(table[0].Title(), "A");
    EXPECT_FALSE(table[1].InUse());
    EXPECT_EQ(table[2].Title(), "C");
}

TEST(LibraryFileTest, FirstKeyWinsAndLineKeysAreExact) {
    EntryTable table;
    readInto("[Contents]\r\nCount=1\r\n1={A}\r\n[{A}]\r\ntitle=first\r\nTitle=second\r\n"
             "CLIPCOUNT=3\r\nClipLine01=wrong\r\nclipline1=one\r\nClipLine0=zero\r\n"
             "ClipLine0=again\r\n",
             table);
    EXPECT_EQ(table[0].Title(), "first");
    // Three lines are counted; "ClipLine01" is not line 1, and line 2 is missing.
    EXPECT_EQ(table[0].Clip().ToList(), (StringList {"zero", "one", ""}));
}

// A large file's pages go back to the system while it is read, every few
// megabytes: what comes after, and what was read before, must still be whole.
TEST(LibraryFileTest, ALargeFileLoadsWholeWhileItsPagesGoBack) {
    // 20000 entries, each with five lines of about 190 characters, push the text past the 16 MiB
    // checked below.
    constexpr int kEntries = 20000;
    const auto line = [](int entry, int n) {
        // The filler letter cycles with the entry number, so a line read from the wrong entry
        // would not compare equal.
        return "line " + std::to_string(n) + " of " + std::to_string(entry) + " "
            + std::string(180, 'a' + entry % 26);
    };
    std::string text = "[Contents]\r\nCount=" + std::to_string(kEntries) + "\r\n";
    for (int i = 0; i < kEntries; ++i)
        text += std::to_string(i + 1) + "={G" + std::to_string(i) + "}\r\n";
    for (int i = 0; i < kEntries; ++i) {
        text += "[{G" + std::to_string(i) + "}]\r\nTitle=Entry " + std::to_string(i)
            + "\r\nClipCount=5\r\n";
        for (int n = 0; n < 5; ++n)
            text += "ClipLine" + std::to_string(n) + "=" + line(i, n) + "\r\n";
        text += "\r\n";
    }
    ASSERT_GT(text.size(), 16u << 20); // past the size from which pages go back
    const test::TempDir dir;
    const std::string file = dir.file("large.fernNest");
    test::WriteWholeFile(file, text);
    const auto table = std::make_unique<EntryTable>();
    // Unlike the other cases, this store is opened on a real file rather than built from bytes.
    ReadLibrary(IniStore(file), *table);
    ASSERT_EQ(table->CountInUse(), kEntries);
    for (int i = 0; i < kEntries; ++i) {
        const StringList lines = (*table)[i].Clip().ToList();
        ASSERT_EQ(lines.size(), 5u) << i;
        // Comparing each entry's last line as well as its title catches text that was cut short or
        // taken from another entry.
        EXPECT_EQ(lines[4], line(i, 4)) << i;
        EXPECT_EQ((*table)[i].Title(), "Entry " + std::to_string(i));
    }
}

// 100003 GUIDs are listed but the table's last slot is 99999, so the final three count as leftOut;
// only three listed GUIDs have sections, and one of those is left out.
TEST(LibraryFileTest, MoreThanTheTableHolds) {
    std::string text = "[Contents]\r\nCount=100003\r\n";
    for (int i = 1; i <= 100003; ++i)
        text += std::to_string(i) + "={G" + std::to_string(i) + "}\r\n";
    text += "[{G1}]\r\nTitle=first\r\n[{G100000}]\r\nTitle=last kept\r\n"
            "[{G100001}]\r\nTitle=left out\r\n";
    EntryTable table;
    const auto result = readInto(text, table);
    EXPECT_EQ(result.leftOut, 3);
    EXPECT_EQ(table[0].Title(), "first");
    EXPECT_EQ(table[99999].Title(), "last kept");
    EXPECT_EQ(table.CountInUse(), 2);
}

} // namespace
} // namespace fern

namespace fern {
namespace {

// Every input the fuzzer once broke: a save and a load give back the same entries.
TEST(LibraryFileTest, FuzzerFindingsRoundTrip) {
    // Only files whose names start with library_file- are used here; other names in the folder are
    // skipped.
    const std::filesystem::path folder = std::filesystem::path(FERNNEST_TEST_DATA) / "crashes";
    int checked = 0;
    for (const auto &file : std::filesystem::directory_iterator(folder)) {
        if (file.path().filename().string().rfind("library_file-", 0) != 0)
            continue;
        std::ifstream in(file.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        auto first = std::make_unique<EntryTable>();
        auto second = std::make_unique<EntryTable>();
        // The first read may replace GUIDs or skip entries; the comparison is between that table
        // and a second read of its save.
        ReadLibrary(IniStore::FromBytes(bytes), *first);
        IniStore saved = IniStore::FromBytes("");
        WriteLibrary(saved, *first);
        ReadLibrary(IniStore::FromBytes(saved.ToBytes()), *second);
        // j walks the reloaded table. A save packs entries into the lowest slots, so the i-th slot
        // in use in the first table must reappear at slot j.
        int j = 0;
        for (int i = 0; i < EntryTable::kSlotCount; ++i) {
            if (!(*first)[i].InUse())
                continue;
            EXPECT_EQ((*second)[j].Title(), (*first)[i].Title()) << file.path();
            EXPECT_EQ((*second)[j].GUID(), (*first)[i].GUID()) << file.path();
            EXPECT_EQ((*second)[j].Clip().Joined(), (*first)[i].Clip().Joined()) << file.path();
            ++j;
        }
        // The reloaded table has no entries beyond those matched above.
        EXPECT_EQ(second->CountInUse(), j) << file.path();
        ++checked;
    }
    // Fails if no file was found, so an empty or misnamed folder cannot pass unnoticed.
    EXPECT_GT(checked, 0);
}

} // namespace
} // namespace fern

namespace fern {
namespace {

// WhyNotALibrary returns no value for bytes that could be a library, and a reason otherwise. Empty
// or blank text, a UTF-8 byte-order mark, notes, and blanks before the first section are accepted.
// Bytes with NULs or other byte-order marks before any section are refused, and so is text with no
// section.
TEST(WhyNotALibraryTest, RefusesWhatIsNoLibrary) {
    const struct {
        std::string bytes;
        bool library;
    } cases[] = {
        {"", true},
        {" \r\n\r\n", true},
        {"[Contents]\r\nCount=0\r\n", true},
        {"\xEF\xBB\xBF[Contents]\r\n", true},
        {"; a note\r\n\r\n  [Contents]\r\n", true},
        {std::string("[A]\r\nx=\0\r\n", 10), true}, // a NUL inside a section is data
        {std::string("\xFF\xFE[\0C\0", 6), false},
        {std::string("\xFE\xFF\0[", 4), false},
        {std::string("\0\0\xFE\xFF", 4), false},
        {std::string("junk\0\r\n[A]\r\n", 12), false},
        {"just some text\r\nwithout sections", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(!WhyNotALibrary(c.bytes).has_value(), c.library)
            << testing::PrintToString(c.bytes);
}

} // namespace
} // namespace fern
