/*
 * Tests the helpers that keep lists inside an IniStore: counted lists ("Count=n" with keys "1" to
 * "n"), line blocks ("<prefix>Count" with "<prefix>Line0" onward) and the recent-files list that
 * AddRecentFile keeps in a configuration file. Readers cut a damaged count to the number of lines
 * the section holds. The counted-list writer must give the same lines and the same Changed flag as
 * a literal step-by-step version. Rewriting an unchanged list must neither change the store nor
 * grow it.
 */
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>

namespace fern {
namespace {

using test::ReadWholeFile;
using test::TempDir;
using test::WriteWholeFile;

// Collects a section's raw lines in order, comments and unknown keys included, so whole layouts
// can be compared.
StringList linesOf(const IniStore &store, std::string_view section) {
    StringList lines;
    store.ReadSectionLines(section, lines);
    return lines;
}

// Section names match in any case ("urllist"), ReadCountedList appends to the items already held,
// and an empty item reads as empty, not as the default "x".
TEST(CountedListTest, RoundTripAndLayout) {
    IniStore store = IniStore::FromBytes("");
    WriteCountedList(store, "URLList", {"http://a", "", "ftp://b"});
    EXPECT_EQ(linesOf(store, "URLList"), (StringList {"Count=3", "1=http://a", "2=", "3=ftp://b"}));
    StringList list {"kept"};
    ReadCountedList(store, "urllist", list, "x");
    EXPECT_EQ(list, (StringList {"kept", "http://a", "", "ftp://b"}));
}

TEST(CountedListTest, RewritingTheSameItemsChangesNothing) {
    // As written (compared without splitting the lines), and as an editor left it.
    for (const char *text : {"[K]\r\nCount=2\r\n1=a\r\n2=b\r\n\r\n[L]\r\nx=1\r\n\r\n",
                             "[K]\r\nCount=2\r\n1=a\r\n2=b\r\n[L]\r\nx=1\r\n"}) {
        // Both texts come out with an empty line after each section, because ToBytes writes every
        // section that way.
        IniStore store = IniStore::FromBytes(text);
        WriteCountedList(store, "K", {"a", "b"});
        EXPECT_FALSE(store.Changed()) << text;
        WriteCountedList(store, "K", {"a", "b", "c"});
        EXPECT_TRUE(store.Changed()) << text;
        // A new order changes only values: the lines stay where they were.
        WriteCountedList(store, "K", {"b", "a"});
        EXPECT_EQ(linesOf(store, "K"), (StringList {"Count=2", "1=b", "2=a"})) << text;
        EXPECT_EQ(store.ToBytes(), "[K]\r\nCount=2\r\n1=b\r\n2=a\r\n\r\n[L]\r\nx=1\r\n\r\n");
    }
}

// A library's list of entries is rewritten at every add or delete: the store
// kept between saves must not grow by a whole list each time.
TEST(CountedListTest, AListAloneInItsSectionIsReplacedWithoutPilingUp) {
    IniStore store = IniStore::FromBytes("[K]\r\nCount=1\r\n1=x\r\n\r\n[L]\r\nx=1\r\n\r\n");
    StringList list;
    for (int i = 0; i < 1000; ++i)
        list.push_back("{GUID-" + std::to_string(i) + "}");
    // A look-up of a late item splits the section into lines first.
    EXPECT_FALSE(store.ValueView("K", "500").has_value());
    size_t firstExtra = 0;
    for (int round = 0; round < 10; ++round) {
        list[0] = "{FIRST-" + std::to_string(round) + "}";
        WriteCountedList(store, "K", list);
        // ExtraBytes after the first rewrite is the bound: later rounds must reuse or free the
        // space of the list before instead of adding a copy each time.
        if (round == 0)
            firstExtra = store.ExtraBytes();
    }
    EXPECT_LE(store.ExtraBytes(), firstExtra);
    StringList read;
    ReadCountedList(store, "K", read, "");
    EXPECT_EQ(read, list);
    const std::string bytes = store.ToBytes();
    // The 30 bytes are the header (5), "Count=1000" with its line end (12) and the changed first
    // item (13).
    EXPECT_EQ(bytes.substr(0, 30), "[K]\r\nCount=1000\r\n1={FIRST-9}\r\n");
    EXPECT_NE(bytes.find("1000={GUID-999}\r\n\r\n[L]\r\nx=1\r\n\r\n"), std::string::npos);
}

// Reading a large list's count and writing the same list back touches nothing:
// the library's list of entries at a save of an edit.
TEST(CountedListTest, ALargeListReadAndWrittenUnchangedCostsNothing) {
    std::string text = "[K]\r\nCount=1000\r\n";
    StringList list;
    for (int i = 0; i < 1000; ++i) {
        list.push_back("{GUID-" + std::to_string(i) + "}");
        text += std::to_string(i + 1) + "=" + list.back() + "\r\n";
    }
    IniStore store = IniStore::FromBytes(text + "\r\n");
    StringList read;
    ReadCountedList(store, "K", read, "");
    EXPECT_EQ(read, list);
    // The same items after a read give neither Changed nor any extra bytes.
    WriteCountedList(store, "K", list);
    EXPECT_FALSE(store.Changed());
    EXPECT_EQ(store.ExtraBytes(), 0u);
}

TEST(CountedListTest, AnEarlierChangeIsNotForgotten) {
    IniStore store = IniStore::FromBytes("[K]\r\nCount=1\r\n1=a\r\n");
    store.WriteString("Other", "x", "1");
    // Rewriting the list as it was must not clear the flag set by the write to another section.
    WriteCountedList(store, "K", {"a"});
    EXPECT_TRUE(store.Changed());
}

TEST(CountedListTest, ShrinkingRemovesOldItemsAndKeepsOtherLines) {
    IniStore store = IniStore::FromBytes("[K]\r\n;c\r\nCount=3\r\n1=a\r\n2=b\r\n3=c\r\nx=y\r\n");
    // Keys 1 to 3 go, and "1=z" is written anew at the end after "x=y", while the comment and
    // Count keep their places.
    WriteCountedList(store, "K", {"z"});
    EXPECT_EQ(linesOf(store, "K"), (StringList {";c", "Count=1", "x=y", "1=z"}));
}

// Each text is read with "?" as default. A missing, negative or unreadable count gives no items. A
// count above the section's line count is cut to it: "huge" has three lines, so it gives three
// items, and the third item is absent and reads as "?".
TEST(CountedListTest, DamagedCounts) {
    const struct {
        const char *name;
        const char *text;
        StringList expected;
    } cases[] = {
        {"missing", "[K]\r\n1=a\r\n", {}},
        {"negative", "[K]\r\nCount=-1\r\n1=a\r\n", {}},
        {"not a number", "[K]\r\nCount=two\r\n1=a\r\n", {}},
        {"gap gives the default", "[K]\r\nCount=3\r\n1=a\r\n3=c\r\n", {"a", "?", "c"}},
        // Two billion items cannot be there: the count is cut to the lines present.
        {"huge", "[K]\r\nCount=2000000000\r\n1=a\r\n2=b\r\n", {"a", "b", "?"}},
    };
    for (const auto &c : cases) {
        const IniStore store = IniStore::FromBytes(c.text);
        StringList list;
        ReadCountedList(store, "K", list, "?");
        EXPECT_EQ(list, c.expected) << c.name;
    }
}

TEST(CountedListTest, WritingOverAHugeCountIsCheap) {
    // Key 7 lies within the old count and is deleted too; the literal way would delete two billion
    // keys one at a time.
    IniStore store = IniStore::FromBytes("[K]\r\nCount=2000000000\r\n1=a\r\n7=g\r\n");
    WriteCountedList(store, "K", {"x"});
    EXPECT_EQ(linesOf(store, "K"), (StringList {"Count=1", "1=x"}));
}

// The counted list written step by step as the layout defines it: note the lines,
// set "Count", delete keys 1 to the old count, write every item, and clear the
// changed flag when the section came out as it was.
void literalWriteCountedList(IniStore &store, std::string_view section, const StringList &list) {
    const StringList before = linesOf(store, section);
    const int32_t oldCount = store.ReadInteger(section, "Count", 0);
    store.WriteInteger(section, "Count", static_cast<int32_t>(list.size()));
    // Taken after the Count write, so a change made before it, or a Count that changed, is never
    // cleared below.
    const bool alreadyChanged = store.Changed();
    // A zero or negative old count deletes nothing, and each DeleteKey removes one line at most.
    for (int32_t i = 1; i <= oldCount; ++i)
        store.DeleteKey(section, std::to_string(i));
    for (size_t i = 0; i < list.size(); ++i)
        store.WriteString(section, std::to_string(i + 1), list[i]);
    if (!alreadyChanged && linesOf(store, section) == before)
        store.ClearChanged();
}

TEST(CountedListTest, MatchesTheStepByStepDefinition) {
    std::mt19937 random(11);
    // "01" is another spelling of 1, "Count" may appear more than once, and ";c" starts a line as
    // a comment would.
    const char *keys[] = {"1", "2", "3", "4", "5", "6", "01", "Count", "x", ";c"};
    const char *values[] = {"a", "b", "", "c"};
    for (int round = 0; round < 3000; ++round) {
        std::string text = "[L]\r\n";
        const int lines = static_cast<int>(random() % 9);
        for (int i = 0; i < lines; ++i) {
            const char *key = keys[random() % std::size(keys)];
            if (std::string_view(key) == "Count")
                text += "Count=" + std::to_string(static_cast<int>(random() % 8) - 1) + "\r\n";
            else
                text += std::string(key) + "=" + values[random() % std::size(values)] + "\r\n";
        }
        StringList list;
        for (int i = static_cast<int>(random() % 6); i > 0; --i)
            list.push_back(values[random() % std::size(values)]);
        // One round in four starts with the store already changed, to check that the flag is kept.
        const bool changedBefore = random() % 4 == 0;

        IniStore literal = IniStore::FromBytes(text);
        IniStore fast = IniStore::FromBytes(text);
        if (changedBefore) {
            literal.WriteString("Other", "k", "v");
            fast.WriteString("Other", "k", "v");
        }
        literalWriteCountedList(literal, "L", list);
        WriteCountedList(fast, "L", list);
        ASSERT_EQ(linesOf(fast, "L"), linesOf(literal, "L")) << text;
        ASSERT_EQ(fast.Changed(), literal.Changed()) << text;
    }
}

// 100,000 items are written, then reversed; 100,001 lines means the Count line and the items, with
// nothing left over from the first write.
TEST(CountedListTest, HundredThousandItems) {
    IniStore store = IniStore::FromBytes("");
    StringList items;
    for (int i = 0; i < 100000; ++i)
        items.push_back("{GUID-" + std::to_string(i) + "}");
    WriteCountedList(store, "Contents", items);
    std::reverse(items.begin(), items.end());
    WriteCountedList(store, "Contents", items);
    StringList back;
    ReadCountedList(store, "Contents", back, "");
    EXPECT_EQ(back, items);
    EXPECT_EQ(store.LineCount("Contents"), 100001u);
}

TEST(LineBlockTest, StaleLinesOfALongerBlockStayButAreNotRead) {
    IniStore store = IniStore::FromBytes("");
    // Five lines, then two: ClipLine2 to ClipLine4 remain in the section. ReadLineBlock reads only
    // ClipCount lines and replaces what the list held, where ReadCountedList appends.
    WriteLineBlock(store, "E", "Clip", {"1", "2", "3", "4", "5"});
    WriteLineBlock(store, "E", "Clip", {"one", ""});
    EXPECT_EQ(linesOf(store, "E"),
              (StringList {"ClipCount=2", "ClipLine0=one", "ClipLine1=", "ClipLine2=3",
                           "ClipLine3=4", "ClipLine4=5"}));
    StringList lines {"old"};
    ReadLineBlock(store, "E", "Clip", lines);
    EXPECT_EQ(lines, (StringList {"one", ""}));
}

TEST(LineBlockTest, MissingOrDamagedCount) {
    const struct {
        const char *text;
        StringList expected;
    } cases[] = {
        {"[E]\r\nClipLine0=a\r\n", {}},
        {"[E]\r\nClipCount=-3\r\nClipLine0=a\r\n", {}},
        {"[E]\r\nClipCount=0\r\n", {}},
        {"[E]\r\nClipCount=3\r\nClipLine0=a\r\n", {"a", ""}}, // cut to the lines present
        {"[E]\r\nClipCount=2000000000\r\nClipLine0=a\r\n", {"a", ""}},
    };
    // A count above the section's line count is cut to it: "ClipCount=3" in a two-line section
    // gives two lines, and the absent ClipLine1 reads as empty.
    for (const auto &c : cases) {
        const IniStore store = IniStore::FromBytes(c.text);
        StringList lines {"old"};
        ReadLineBlock(store, "E", "Clip", lines);
        EXPECT_EQ(lines, c.expected) << c.text;
    }
}

class RecentFilesTest : public testing::Test {
protected:
    // Creates an empty file, because the recent list keeps only files that exist.
    std::string existing(const std::string &name) {
        const std::string path = dir.file(name);
        WriteWholeFile(path, "");
        return path;
    }
    // Reads through a new store, so only what was flushed to the file counts.
    StringList recent() {
        const IniStore store(config);
        StringList list;
        ReadCountedList(store, "MRU", list, "");
        return list;
    }
    void storeRecent(const StringList &list) {
        IniStore store(config);
        WriteCountedList(store, "MRU", list);
        store.Flush();
    }
    TempDir dir;
    // Initialised after dir, which is declared first, so dir.file already has its folder.
    std::string config = dir.file("fernNest.cfg");
};

// With 35 names and a limit of 35, the new one goes on top and the last old one is dropped.
TEST_F(RecentFilesTest, NewFileGoesOnTopAndTheListIsCut) {
    StringList list;
    for (int i = 0; i < 35; ++i)
        list.push_back(existing("lib" + std::to_string(i) + ".fernNest"));
    storeRecent(list);
    const std::string added = existing("new.fernNest");
    AddRecentFile(config, "MRU", added, 35);
    StringList expected {added};
    expected.insert(expected.end(), list.begin(), list.end() - 1);
    EXPECT_EQ(recent(), expected);
}

TEST_F(RecentFilesTest, KnownFileMovesUpWithItsStoredSpelling) {
    const std::string a = existing("a.fernNest");
    const std::string b = existing("B.fernNest");
    storeRecent({a, b});
    // The name differs from a stored one only in letter case: that entry moves to the top with the
    // stored spelling, and no new entry is added.
    AddRecentFile(config, "MRU", dir.file("b.FERNNEST"), 35);
    EXPECT_EQ(recent(), (StringList {b, a}));
}

TEST_F(RecentFilesTest, MissingFilesAreDropped) {
    const std::string a = existing("a.fernNest");
    // gone.fernNest is never created, so it leaves the list at the next add.
    storeRecent({a, dir.file("gone.fernNest")});
    const std::string b = existing("b.fernNest");
    AddRecentFile(config, "MRU", b, 35);
    EXPECT_EQ(recent(), (StringList {b, a}));
}

TEST_F(RecentFilesTest, MissingNewFileLeavesAnUnchangedListUnwritten) {
    const std::string a = existing("a.fernNest");
    storeRecent({a});
    struct stat before { };
    ::stat(config.c_str(), &before);
    AddRecentFile(config, "MRU", dir.file("missing.fernNest"), 35);
    struct stat after { };
    ::stat(config.c_str(), &after);
    EXPECT_EQ(recent(), StringList {a});
    // A missing file to add leaves the list as it was, and the unchanged inode shows the
    // configuration was not rewritten.
    EXPECT_EQ(before.st_ino, after.st_ino);
}

TEST_F(RecentFilesTest, BlankNameDoesNothing) {
    // With only blanks and a tab as the name, not even the configuration file is created.
    AddRecentFile(config, "MRU", " \t", 35);
    EXPECT_FALSE(test::PathExists(config));
}

TEST_F(RecentFilesTest, OtherSectionsOfTheConfigurationStay) {
    WriteWholeFile(config, "[Options]\r\nNotify=0\r\n");
    const std::string a = existing("a.fernNest");
    AddRecentFile(config, "MRU", a, 35);
    // The new section follows the old one after an empty line, and each section ends with one.
    EXPECT_EQ(ReadWholeFile(config),
              "[Options]\r\nNotify=0\r\n\r\n[MRU]\r\nCount=1\r\n1=" + a + "\r\n\r\n");
}

} // namespace
} // namespace fern
