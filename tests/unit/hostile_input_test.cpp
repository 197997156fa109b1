// Files made to hurt the program: names chosen to collide in its indexes, line
// ends of a lone CR. Their cost is shown linear in bench/pathological_bench; here,
// that they are read right.

#include "colliding_names.h"
#include "library/entry_table.h"
#include "library/ini_store.h"
#include "library/library_file.h"
#include "util/case_index.h"
#include "util/seeded_hash.h"

#include <gtest/gtest.h>

#include <set>
#include <unordered_map>

namespace fern {
namespace {

uint32_t fnv1a(std::string_view text) {
    uint32_t h = 2166136261u;
    for (const char c : text) {
        h ^= static_cast<unsigned char>(c);
        h *= 16777619u;
    }
    return h;
}

TEST(SeededHashTest, NamesMadeToCollideDoNot) {
    const std::vector<std::string> names = test::FnvCollidingNames(6);
    ASSERT_EQ(names.size(), 64u);
    std::set<uint32_t> unkeyed, keyed;
    for (const std::string &name : names) {
        unkeyed.insert(fnv1a(name));
        keyed.insert(CaseIndex::Hash(name));
    }
    ASSERT_EQ(unkeyed.size(), 1u); // the attack works on a hash anyone can compute
    EXPECT_EQ(keyed.size(), names.size());
}

TEST(SeededHashTest, LetterCaseDoesNotCount) {
    EXPECT_EQ(CaseInsensitiveHash("{abc-Def}"), CaseInsensitiveHash("{ABC-DEF}"));
    EXPECT_NE(CaseInsensitiveHash("abc"), CaseInsensitiveHash("abd"));
    EXPECT_NE(CaseInsensitiveHash(""), CaseInsensitiveHash(std::string_view("\0", 1)));
    // Every length up to two words, so the tail handling is exercised.
    std::set<uint64_t> seen;
    std::string text;
    for (int i = 0; i < 17; ++i, text += 'x')
        seen.insert(CaseInsensitiveHash(text));
    EXPECT_EQ(seen.size(), 17u);
}

TEST(HostileInputTest, CollidingSectionNamesAreAllFound) {
    const std::vector<std::string> names = test::FnvCollidingNames(8);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
        text += "[" + names[i] + "]\r\nv=" + std::to_string(i) + "\r\n";
    const IniStore store = IniStore::FromBytes(text);
    for (size_t i = 0; i < names.size(); ++i)
        ASSERT_EQ(store.ReadString(names[i], "v", ""), std::to_string(i));
}

TEST(HostileInputTest, LoneCrLineEndsReadAsAnyOther) {
    const std::string crLf = "[Contents]\r\nCount=2\r\n1={A}\r\n2={B}\r\n"
                             "[{A}]\r\nTitle=a\r\nClipCount=2\r\nClipLine0=x\r\nClipLine1=y\r\n"
                             "[{B}]\r\nTitle=b\r\n";
    std::string cr, lf;
    for (size_t i = 0; i < crLf.size(); ++i) {
        if (crLf.compare(i, 2, "\r\n") == 0) {
            cr += '\r';
            lf += '\n';
            ++i;
        } else {
            cr += crLf[i];
            lf += crLf[i];
        }
    }
    for (const std::string &text : {crLf, cr, lf}) {
        EntryTable table;
        ReadLibrary(IniStore::FromBytes(text), table);
        EXPECT_EQ(table[0].Title(), "a");
        EXPECT_EQ(table[0].Clip().Text(), "x\ny\n");
        EXPECT_EQ(table[1].Title(), "b");
    }
}

} // namespace
} // namespace fern

#include "test_support.h"
#include "util/io_error.h"
#include "util/mapped_file.h"

#include <unistd.h>

namespace fern {
namespace {

// Another program cuts a file short while it is mapped (cp over it, ": >", a sync
// client): reading past the new end must not kill the program.
TEST(TruncatedUnderUsTest, AMappedFileReadsZerosAndSaysItIsDamaged) {
    test::TempDir dir;
    const std::string path = dir.file("lib.fernNest");
    test::WriteWholeFile(path, std::string(256 * 1024, 'a'));
    const auto file = MappedFile::Open(path);
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->Damaged());
    ASSERT_EQ(::truncate(path.c_str(), 0), 0);
    size_t as = 0;
    for (const char c : file->Bytes())
        as += c == 'a';
    EXPECT_LT(as, 256u * 1024);
    EXPECT_TRUE(file->Damaged());
}

// A file of 5,000 sections "S0" to "S4999", each with one line "k=vvv...".
std::string writeSections(const test::TempDir &dir, std::string_view afterEach) {
    const std::string path = dir.file("lib.fernNest");
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "[S" + std::to_string(i) + "]\r\nk=" + std::string(100, 'v') + "\r\n"
            + std::string(afterEach);
    test::WriteWholeFile(path, text);
    return path;
}

TEST(TruncatedUnderUsTest, AStoreCutShortIsNeitherTrustedNorWrittenBack) {
    test::TempDir dir;
    const std::string path = writeSections(dir, "");
    IniStore store(path);
    ASSERT_EQ(::truncate(path.c_str(), 10), 0);
    // The sections' lines are read only now, past the new end.
    EXPECT_NE(store.ReadString("S4999", "k", ""), std::string(100, 'v'));
    EXPECT_TRUE(store.Damaged());
    store.WriteString("S0", "k", "changed");
    EXPECT_THROW(store.Flush(), IoError);
    EXPECT_EQ(test::ReadWholeFile(path).size(), 10u); // not replaced by zeros
}

// The unchanged bytes are copied from the old file without being read here: a
// file cut short meanwhile must stop the write all the same.
TEST(TruncatedUnderUsTest, UnchangedBytesOfAFileCutShortAreNotWritten) {
    test::TempDir dir;
    const std::string path = writeSections(dir, "\r\n"); // in the written layout
    IniStore store(path);
    store.WriteString("New", "k", "v"); // reads nothing of the old sections
    ASSERT_EQ(::truncate(path.c_str(), 10), 0);
    EXPECT_THROW(store.Flush(), IoError);
    EXPECT_EQ(test::ReadWholeFile(path).size(), 10u);
}

} // namespace
} // namespace fern
