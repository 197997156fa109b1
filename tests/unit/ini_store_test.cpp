/*
 * Tests IniStore end to end: how it reads line endings, headers, duplicate sections, byte order
 * marks, numbers and booleans, and how it writes, deletes keys and erases sections. ToBytes must
 * give one layout: CRLF line ends, empty lines inside a section dropped, one empty line after each
 * section, and sections without lines left out. File tests check that a store writes only when
 * changed, and that a flush replaces the file whole or not at all, even under SIGKILL. They also
 * check that a store given an expected file identity will not overwrite a newer file. Random tests
 * compare the section index with a linear model, and WriteStrings with WriteString called in turn.
 */
#include "library/ini_store.h"
#include "util/atomic_file.h"
#include "test_support.h"
#include "util/io_error.h"

#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <random>

namespace fern {
namespace {

using test::ReadWholeFile;
using test::TempDir;
using test::WriteWholeFile;

// A file replaced by rename gets a new inode, so an equal number before and after shows the file
// was not rewritten.
ino_t inodeOf(const std::string &path) {
    struct stat info { };
    ::stat(path.c_str(), &info);
    return info.st_ino;
}

StringList linesOf(const IniStore &store, std::string_view section) {
    StringList lines;
    store.ReadSectionLines(section, lines);
    return lines;
}

TEST(IniStoreReadTest, AllThreeLineEndings) {
    // CR, LF and CRLF each end a line. On output every line end is CRLF, each section gets a
    // closing empty line, and the last line gets its missing end.
    const IniStore store = IniStore::FromBytes("[A]\r\nx=1\ny=2\rz=3\r\n\r\n[B]\nw=4");
    EXPECT_EQ(store.ReadString("A", "x", "-"), "1");
    EXPECT_EQ(store.ReadString("A", "y", "-"), "2");
    EXPECT_EQ(store.ReadString("A", "z", "-"), "3");
    EXPECT_EQ(store.ReadString("B", "w", "-"), "4");
    EXPECT_EQ(store.ToBytes(), "[A]\r\nx=1\r\ny=2\r\nz=3\r\n\r\n[B]\r\nw=4\r\n\r\n");
}

// A section already in the written layout is written out whole; every other
// one line by line. Both must give the same bytes.
TEST(IniStoreReadTest, EverySectionIsWrittenInTheWrittenLayout) {
    // In these pairs of input and expected output, lines of blanks are kept and empty lines inside
    // a section are dropped. "\r\r\n" counts as a line end followed by an empty line. A section
    // with no lines is left out.
    const struct {
        const char *input, *written;
    } cases[] = {
        {"[A]\r\nk=v\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n", "[A]\r\nk=v\r\nx=1\r\n\r\n[B]\r\ny=2\r\n\r\n"},
        {"[A]\r\n   \r\nk=v\r\n\r\n", "[A]\r\n   \r\nk=v\r\n\r\n"}, // blanks are a line
        {"[A]\nk=v\n\n", "[A]\r\nk=v\r\n\r\n"},
        {"[A]\r\nk=v\r\n\r\nx=1\r\n\r\n", "[A]\r\nk=v\r\nx=1\r\n\r\n"}, // an empty line
        {"[A]\r\n\r\nk=v\r\n\r\n", "[A]\r\nk=v\r\n\r\n"}, // an empty first line
        {"[A]\r\nk=v\rx=1\r\n\r\n", "[A]\r\nk=v\r\nx=1\r\n\r\n"}, // a lone CR
        {"[A]\r\nk=v\nx=1\r\n\r\n", "[A]\r\nk=v\r\nx=1\r\n\r\n"}, // a lone LF
        {"[A]\r\nk=v\r\r\n\r\n", "[A]\r\nk=v\r\n\r\n"},
        {"[A]\r\nk=v\r\n\r\n\r\n", "[A]\r\nk=v\r\n\r\n"}, // two empty lines at the end
        {"[A]\r\nk=v\r\n", "[A]\r\nk=v\r\n\r\n"}, // the end of the file
        {"[A]\r\nk=v", "[A]\r\nk=v\r\n\r\n"},
        {"[A]\r\n\r\n[B]\r\nk=v\r\n\r\n", "[B]\r\nk=v\r\n\r\n"}, // an empty section
        {"[A]\r\n\r\n\r\n\r\n", ""},
    };
    for (const auto &c : cases) {
        const IniStore store = IniStore::FromBytes(c.input);
        // PrintToString shows the control bytes of the input escaped in the failure message.
        EXPECT_EQ(store.ToBytes(), c.written) << testing::PrintToString(std::string(c.input));
        // Written twice, the result is the same: the look is kept per section.
        EXPECT_EQ(store.ToBytes(), c.written);
    }
}

TEST(IniStoreReadTest, HeadersAreTakenLiterally) {
    // As these cases show, only a whole "[...]" line is a header, and its name is taken as it
    // stands: " Options " with its blanks, and "" from "[]".
    const IniStore store = IniStore::FromBytes("[ Options ]\r\na=1\r\n[Options] \r\nb=2\r\n"
                                               "[]\r\nc=3\r\n[\r\n");
    EXPECT_EQ(store.ReadString(" Options ", "a", "-"), "1");
    EXPECT_FALSE(store.SectionExists("Options"));
    // "[Options] " is no header: it and "b=2" are lines of the section before.
    EXPECT_EQ(linesOf(store, " Options "), (StringList {"a=1", "[Options] ", "b=2"}));
    EXPECT_EQ(store.ReadString("", "c", "-"), "3");
    EXPECT_EQ(linesOf(store, ""), (StringList {"c=3", "["}));
}

TEST(IniStoreReadTest, LinesBeforeTheFirstHeaderVanish) {
    // Lines before the first header belong to no section and are dropped, both when reading and
    // when writing.
    IniStore store = IniStore::FromBytes("orphan=1\r\n; note\r\n[A]\r\nk=v\r\n");
    EXPECT_EQ(store.SectionNames(), StringList {"A"});
    EXPECT_EQ(store.ToBytes(), "[A]\r\nk=v\r\n\r\n");
}

TEST(IniStoreReadTest, DuplicateSectionsFirstWins) {
    // A later section with the same name, in any letter case, is ignored whole, extra keys
    // included, and is not written; the store still counts as unchanged.
    const IniStore store = IniStore::FromBytes("[MRU]\r\nCount=1\r\n[Other]\r\nx=1\r\n"
                                               "[mru]\r\nCount=9\r\nextra=1\r\n[Other]\r\ny=2\r\n");
    EXPECT_EQ(store.ReadString("mru", "Count", "-"), "1");
    EXPECT_EQ(store.ReadString("MRU", "extra", "-"), "-");
    EXPECT_EQ(store.ReadString("Other", "y", "-"), "-");
    EXPECT_FALSE(store.Changed());
    EXPECT_EQ(store.ToBytes(), "[MRU]\r\nCount=1\r\n\r\n[Other]\r\nx=1\r\n\r\n");
}

TEST(IniStoreReadTest, RawLinesStayInPlace) {
    // Lines without "=" keep their places but are not keys, and the empty line before "z=2" is
    // dropped on output.
    IniStore store = IniStore::FromBytes("[A]\r\n;note\r\nk=1\r\n   \r\nno equals\r\n\r\nz=2\r\n");
    EXPECT_EQ(linesOf(store, "A"), (StringList {";note", "k=1", "   ", "no equals", "z=2"}));
    EXPECT_EQ(store.ReadString("A", "no equals", "-"), "-");
    store.WriteString("A", "k", "changed");
    EXPECT_EQ(store.ToBytes(), "[A]\r\n;note\r\nk=changed\r\n   \r\nno equals\r\nz=2\r\n\r\n");
}

TEST(IniStoreReadTest, KeysAndValuesAreNotTrimmed) {
    const IniStore store = IniStore::FromBytes("[Options]\r\nAutoSave = 0\r\n"
                                               "Title=  spaced  \r\nTags='a'\r\nk=a=b\r\n"
                                               "Empty=\r\n");
    // The key is "AutoSave " with its blank, so "AutoSave" is not found and the default true is
    // returned.
    EXPECT_TRUE(store.ReadBool("Options", "AutoSave", true));
    EXPECT_EQ(store.ReadString("Options", "AutoSave ", "-"), " 0");
    EXPECT_EQ(store.ReadString("Options", "Title", "-"), "  spaced  ");
    EXPECT_EQ(store.ReadString("Options", "Tags", "-"), "'a'");
    // The value starts after the first "=", so any later "=" belongs to it.
    EXPECT_EQ(store.ReadString("Options", "k", "-"), "a=b");
    // A key present with an empty value gives the empty text, not the default.
    EXPECT_EQ(store.ReadString("Options", "Empty", "default"), "");
}

TEST(IniStoreReadTest, NamesIgnoreAsciiCaseValuesDoNot) {
    const IniStore store = IniStore::FromBytes("[Options]\r\nLastFile=A.fernNest\r\n");
    EXPECT_EQ(store.ReadString("OPTIONS", "lastfile", "-"), "A.fernNest");
    EXPECT_EQ(store.ReadString("options", "LASTFILE", "-"), "A.fernNest");
}

TEST(IniStoreReadTest, ByteOrderMarksSkippedAndNeverWritten) {
    // One or two byte order marks before the first header are skipped.
    for (const char *bytes : {"\xEF\xBB\xBF[A]\r\nk=v\r\n", "\xEF\xBB\xBF\xEF\xBB\xBF[A]\r\nk=v\r\n"}) {
        const IniStore store = IniStore::FromBytes(bytes);
        EXPECT_EQ(store.ReadString("A", "k", "-"), "v");
        EXPECT_EQ(store.ToBytes(), "[A]\r\nk=v\r\n\r\n");
    }
}

TEST(IniStoreReadTest, DosEndOfFileByteIsAnOrdinaryByte) {
    // The literal is split so that the hex escape \x1A does not take in the "b" after it.
    const IniStore store = IniStore::FromBytes("[A]\r\nk=a\x1A"
                                               "b\r\nm=c\r\n");
    EXPECT_EQ(store.ReadString("A", "k", "-"),
              "a\x1A"
              "b");
    EXPECT_EQ(store.ReadString("A", "m", "-"), "c");
}

TEST(IniStoreReadTest, NumbersAndBooleans) {
    // Integers may be written in hex with 0x, 0X or $. Trailing junk, an empty value or a value
    // too large gives the default.
    const IniStore store = IniStore::FromBytes(
        "[N]\r\nhex=0x1F\r\nHEX=0X1F\r\npascal=$1F\r\nbad=12abc\r\nempty=\r\nbig=99999999999\r\n"
        "two=2\r\nminus=-1\r\nword=true\r\nzero=0\r\n");
    EXPECT_EQ(store.ReadInteger("N", "hex", 7), 31);
    EXPECT_EQ(store.ReadInteger("N", "pascal", 7), 31);
    EXPECT_EQ(store.ReadInteger("N", "bad", 7), 7);
    EXPECT_EQ(store.ReadInteger("N", "empty", 7), 7);
    EXPECT_EQ(store.ReadInteger("N", "big", 7), 7);
    EXPECT_EQ(store.ReadInteger("N", "missing", 7), 7);
    // Any integer other than 0 is true; a value that is not a number, such as "true", gives the
    // default.
    EXPECT_TRUE(store.ReadBool("N", "two", false));
    EXPECT_TRUE(store.ReadBool("N", "minus", false));
    EXPECT_FALSE(store.ReadBool("N", "word", false));
    EXPECT_TRUE(store.ReadBool("N", "word", true));
    EXPECT_FALSE(store.ReadBool("N", "zero", true));
}

TEST(IniStoreWriteTest, AppendsKeysAndSectionsAtTheEnd) {
    // New keys go at the end of their section, and new sections at the end of the store; booleans
    // are written as 1 and 0.
    IniStore store = IniStore::FromBytes("[A]\r\nk=1\r\n[B]\r\nx=1\r\n");
    store.WriteString("A", "new", "2");
    store.WriteString("C", "c", "3");
    store.WriteInteger("C", "n", -5);
    store.WriteBool("C", "yes", true);
    store.WriteBool("C", "no", false);
    EXPECT_TRUE(store.Changed());
    EXPECT_EQ(store.ToBytes(),
              "[A]\r\nk=1\r\nnew=2\r\n\r\n[B]\r\nx=1\r\n\r\n"
              "[C]\r\nc=3\r\nn=-5\r\nyes=1\r\nno=0\r\n\r\n");
}

TEST(IniStoreWriteTest, SameValueLeavesTheStoreUnchanged) {
    IniStore store = IniStore::FromBytes("[A]\r\nk=v\r\n");
    // The section matches despite the case, but the line would become "K=v", which differs from
    // "k=v", so the store counts as changed.
    store.WriteString("a", "K", "v"); // the line would read "K=v": a different line
    EXPECT_TRUE(store.Changed());
    IniStore same = IniStore::FromBytes("[A]\r\nk=v\r\n");
    same.WriteString("A", "k", "v");
    EXPECT_FALSE(same.Changed());
}

TEST(IniStoreWriteTest, LineBreaksInSingleLineTextsBecomeBlanks) {
    IniStore store = IniStore::FromBytes("");
    // Each CRLF, LF or CR becomes one blank. Names are also written with blanks, as the reread
    // shows, yet the store in memory still finds them as given.
    store.WriteString("S", "Title", "a\r\nb\nc\rd");
    store.WriteString("Two\nLines", "key\r\n", "v");
    EXPECT_EQ(store.ReadString("S", "Title", "-"), "a b c d");
    EXPECT_EQ(store.ReadString("Two\nLines", "key\r\n", "-"), "v");
    const IniStore reread = IniStore::FromBytes(store.ToBytes());
    EXPECT_EQ(reread.ReadString("S", "Title", "-"), "a b c d");
    EXPECT_EQ(reread.ReadString("Two Lines", "key ", "-"), "v");
}

TEST(IniStoreWriteTest, DeleteKeyRemovesOnlyTheFirstLine) {
    IniStore store = IniStore::FromBytes("[A]\r\nk=1\r\nk=2\r\n");
    // DeleteKey ignores case and removes only the first matching line; deleting a missing key does
    // nothing.
    store.DeleteKey("A", "K");
    EXPECT_EQ(store.ReadString("A", "k", "-"), "2");
    store.DeleteKey("A", "k");
    store.DeleteKey("A", "k");
    EXPECT_EQ(store.ReadString("A", "k", "-"), "-");
    // A section without lines is not written.
    EXPECT_EQ(store.ToBytes(), "");
}

TEST(IniStoreWriteTest, EmptiedSectionKeepsItsPlaceWhenRefilled) {
    IniStore store = IniStore::FromBytes("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    // The emptied section keeps its place before B, so a refill writes it there rather than at the
    // end.
    store.DeleteKey("A", "x");
    store.WriteString("A", "z", "3");
    EXPECT_EQ(store.ToBytes(), "[A]\r\nz=3\r\n\r\n[B]\r\ny=2\r\n\r\n");
}

TEST(IniStoreWriteTest, EraseSection) {
    IniStore store = IniStore::FromBytes("[A]\r\nx=1\r\n[B]\r\ny=2\r\n");
    // Erasing matches names in any case. A section written again after erasure comes back at the
    // end, and erasing a missing section leaves the store unchanged.
    store.EraseSection("a");
    EXPECT_FALSE(store.SectionExists("A"));
    EXPECT_EQ(store.ReadString("A", "x", "-"), "-");
    EXPECT_EQ(store.ToBytes(), "[B]\r\ny=2\r\n\r\n");
    store.WriteString("A", "x", "again"); // comes back at the end
    EXPECT_EQ(store.ToBytes(), "[B]\r\ny=2\r\n\r\n[A]\r\nx=again\r\n\r\n");
    IniStore untouched = IniStore::FromBytes("[B]\r\ny=2\r\n");
    untouched.EraseSection("missing");
    EXPECT_FALSE(untouched.Changed());
}

TEST(IniStoreFileTest, MissingFileIsEmptyAndCreatedByTheFirstFlush) {
    TempDir dir;
    const std::string path = dir.file("new.cfg");
    {
        // A missing file reads as empty, and a flush with nothing changed creates no file.
        IniStore store(path);
        EXPECT_EQ(store.ReadString("Options", "LastFile", "def"), "def");
        store.Flush();
        EXPECT_FALSE(test::PathExists(path)); // nothing changed, nothing written
        store.WriteString("Options", "LastFile", "x");
    } // release flushes
    // The destructor flushed the write, and the new file has mode 0600.
    EXPECT_EQ(ReadWholeFile(path), "[Options]\r\nLastFile=x\r\n\r\n");
    EXPECT_EQ(test::FileMode(path), 0600u);
}

// Long runs of unchanged sections are copied from the old file to the new one
// inside the system; the result must be what the store holds.
TEST(IniStoreFileTest, UnchangedRunsCopiedFromTheOldFileMakeTheSameBytes) {
    // Changing S2500, erasing S10 and adding a section at the end leave long unchanged runs
    // between the edits; the expected bytes come from ToBytes before the flush.
    TempDir dir;
    const std::string path = dir.file("big.ini");
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "[S" + std::to_string(i) + "]\r\nk=" + std::string(100, 'a' + i % 26) + "\r\n\r\n";
    WriteWholeFile(path, text);
    IniStore store(path);
    store.WriteString("S2500", "k", "changed");
    store.EraseSection("S10");
    store.WriteString("New", "k", "v");
    const std::string expected = store.ToBytes();
    ASSERT_NE(expected, text);
    store.Flush();
    EXPECT_EQ(ReadWholeFile(path), expected);
}

TEST(IniStoreFileTest, UnchangedStoreNeverRewritesTheFile) {
    TempDir dir;
    const std::string path = dir.file("lib.fernNest");
    // Junk before the header and a duplicate "[a]" would both vanish from ToBytes, yet with no
    // change made the file keeps its bytes and its inode.
    WriteWholeFile(path, "junk before\n[A]\nk=v\n[a]\nx=1\n");
    const ino_t before = inodeOf(path);
    {
        IniStore store(path);
        store.WriteString("A", "k", "v");
        store.Flush();
    }
    EXPECT_EQ(inodeOf(path), before);
    EXPECT_EQ(ReadWholeFile(path), "junk before\n[A]\nk=v\n[a]\nx=1\n");
}

TEST(IniStoreFileTest, EmptyFileNameNeverWrites) {
    TempDir dir;
    // The working folder becomes the empty temporary one, so any file made under an empty name
    // would show up there.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        IniStore store("");
        store.WriteString("A", "k", "v");
        store.Flush();
    }
    std::filesystem::current_path(cwd);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(IniStoreFileTest, AFolderIsNotReadable) {
    TempDir dir;
    try {
        // A folder makes the constructor throw IoError naming the path, with a reason that
        // mentions a folder.
        IniStore store(dir.path());
        FAIL() << "expected an error";
    } catch (const IoError &error) {
        EXPECT_EQ(error.fileName(), dir.path());
        EXPECT_NE(error.reason().find("folder"), std::string::npos);
    }
}

TEST(IniStoreFileTest, AStoreExpectingAVersionNeverWritesOverAnother) {
    TempDir dir;
    const std::string path = dir.file("lib.fernNest");
    WriteWholeFile(path, "[A]\r\nk=old\r\n");
    // The check runs twice: once with an explicit Flush, which must throw ReplacedMeanwhile, and
    // once with the store destroyed unflushed.
    for (const bool released : {false, true}) {
        SCOPED_TRACE(released ? "released unflushed" : "flushed");
        auto store = std::make_unique<IniStore>(path);
        // The expected identity is the file as it stands now; AtomicFile::WriteAll then replaces
        // that file, so the identity no longer matches.
        store->ExpectFile(FileIdentity::Of(path));
        store->WriteString("A", "k", "mine");
        // Another program renames its version in meanwhile.
        AtomicFile::WriteAll(path, "[A]\r\nk=theirs\r\n");
        if (released)
            store.reset(); // a release flushes: the same check holds
        else
            EXPECT_THROW(store->Flush(), ReplacedMeanwhile);
        EXPECT_EQ(ReadWholeFile(path), "[A]\r\nk=theirs\r\n");
    }
}

TEST(IniStoreFileTest, FailedFlushRaisesAndKeepsTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("lib.fernNest");
    WriteWholeFile(path, "[A]\r\nk=old\r\n");
    IniStore store(path);
    // A 256 KiB value against a 64 KiB file size limit makes the write fail. The old file must
    // stay as it was, and no temporary file may remain, so the folder holds one entry.
    store.WriteString("A", "k", std::string(256 * 1024, 'n'));
    {
        test::ScopedFileSizeLimit limit(64 * 1024);
        try {
            store.Flush();
            FAIL() << "expected an error";
        } catch (const IoError &error) {
            EXPECT_EQ(error.fileName(), path);
        }
    }
    EXPECT_EQ(ReadWholeFile(path), "[A]\r\nk=old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// A kill at any moment during Flush leaves either the old or the new file.
TEST(IniStoreFileTest, KillDuringFlushLeavesOldOrNewFile) {
    TempDir dir;
    const std::string path = dir.file("lib.fernNest");
    // 20,000 sections of over 200 bytes each make more than 4 MB, so a flush lasts long enough to
    // be killed partway.
    auto makeStore = [](char fill) {
        IniStore store = IniStore::FromBytes("");
        for (int i = 0; i < 20000; ++i)
            store.WriteString("S" + std::to_string(i), "Line", std::string(200, fill));
        return store.ToBytes();
    };
    const std::string first = makeStore('a');
    const std::string second = makeStore('b');
    WriteWholeFile(path, first);
    ::chmod(path.c_str(), 0644); // others may read the library, not a cut-off copy
    auto leftovers = [&] {
        std::vector<std::string> names;
        for (const auto &item : std::filesystem::directory_iterator(dir.path())) {
            if (item.path().filename() != "lib.fernNest")
                names.push_back(item.path().string());
        }
        return names;
    };

    std::mt19937 random(42);
    for (int round = 0; round < 12; ++round) {
        // Each round forks a child that flushes forever, rewriting every section with 'b' and 'a'
        // in turn, so each flush gives exactly second or first; the parent kills it after 20 to
        // 220 ms.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i) {
                IniStore store(path);
                store.WriteString("S0", "Line", std::string(200, i % 2 ? 'a' : 'b'));
                for (int s = 1; s < 20000; ++s)
                    store.WriteString("S" + std::to_string(s), "Line",
                                      std::string(200, i % 2 ? 'a' : 'b'));
                store.Flush();
            }
        }
        ::usleep(20000 + random() % 200000);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = ReadWholeFile(path);
        // The file is compared whole, so a file mixing both fills fails the test.
        ASSERT_TRUE(now == first || now == second)
            << "round " << round << ": a mixed file of " << now.size() << " bytes";
        // Temporary files left by the kills must be owner-only.
        for (const std::string &leftover : leftovers())
            ASSERT_EQ(test::FileMode(leftover), 0600u) << leftover;
        // A kill between the rename and the setting of the mode leaves the file
        // owner-only: never wider.
        const unsigned mode = test::FileMode(path);
        ASSERT_TRUE(mode == 0644u || mode == 0600u) << std::oct << mode;
    }
    // The next write of the file takes away what the kills left, once they are
    // too old to be another instance's write under way.
    for (const std::string &leftover : leftovers()) {
        // Both file times are set an hour back, so the next write treats the leftovers as stale.
        const timespec anHourAgo[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, leftover.c_str(), anHourAgo, 0), 0);
    }
    ::chmod(path.c_str(), 0644); // as the user left it, whatever the last kill hit
    IniStore store(path);
    store.WriteString("S0", "Line", "after");
    store.Flush();
    // The flush removed every leftover and kept the 0644 mode the file had.
    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(test::FileMode(path), 0644u); // kept by the write
}

// The store against a plain model with linear searches: random writes and
// deletions in a large section must give the same answers and the same file.
class ModelStore {
public:
    // Replaces the first line that has "=" and whose key matches ignoring case, writing the key in
    // the given spelling; otherwise appends a new line.
    void write(const std::string &key, const std::string &value) {
        for (auto &line : m_lines) {
            if (SameText(keyOf(line), key) && line.find('=') != std::string::npos) {
                line = key + "=" + value;
                return;
            }
        }
        m_lines.push_back(key + "=" + value);
    }
    // Removes only the first matching line, as DeleteKey does.
    void remove(const std::string &key) {
        for (auto it = m_lines.begin(); it != m_lines.end(); ++it) {
            if (it->find('=') != std::string::npos && SameText(keyOf(*it), key)) {
                m_lines.erase(it);
                return;
            }
        }
    }
    std::string read(const std::string &key) const {
        for (const auto &line : m_lines) {
            if (line.find('=') != std::string::npos && SameText(keyOf(line), key))
                return line.substr(line.find('=') + 1);
        }
        return "<none>";
    }
    const StringList &lines() const { return m_lines; }

private:
    // Gives the whole line when it holds no "="; callers check for "=" themselves.
    static std::string keyOf(const std::string &line) { return line.substr(0, line.find('=')); }
    StringList m_lines;
};

TEST(IniStoreIndexTest, LargeSectionMatchesAPlainModel) {
    std::mt19937 random(7);
    IniStore store = IniStore::FromBytes("");
    ModelStore model;
    auto randomKey = [&] {
        // There are 300 numbers in two spellings, so writes and deletes reach the same key under
        // both.
        const int n = static_cast<int>(random() % 300);
        return (random() % 2 ? "K" : "k") + std::to_string(n);
    };
    for (int step = 0; step < 20000; ++step) {
        const std::string key = randomKey();
        // Half of the steps write, a quarter delete, and a quarter compare a read.
        switch (random() % 4) {
        case 0:
        case 1: {
            const std::string value = std::to_string(random() % 5);
            store.WriteString("Big", key, value);
            model.write(key, value);
            break;
        }
        case 2:
            store.DeleteKey("Big", key);
            model.remove(key);
            break;
        default:
            ASSERT_EQ(store.ReadString("Big", key, "<none>"), model.read(key)) << step;
        }
    }
    // At the end the lines must match in order and in spelling.
    EXPECT_EQ(linesOf(store, "Big"), model.lines());
}

// Writing several keys at once is writing them one after the other, whatever the
// section holds: other spellings, repeated keys, lines without "=".
TEST(IniStoreWriteTest, WriteStringsIsWriteStringInTurn) {
    // The random sections hold repeated keys, other spellings and comment lines. They are written
    // with WriteStrings under "s" and with WriteString under "S", and the bytes and Changed must
    // agree.
    std::mt19937 random(3);
    const char *keys[] = {"Title", "title", "Type", "ClipLine0", "ClipLine1", "x"};
    const char *values[] = {"a", "b", "", "a b"};
    for (int round = 0; round < 2000; ++round) {
        std::string text = "[S]\r\n";
        for (int i = static_cast<int>(random() % 6); i > 0; --i) {
            text += random() % 7 == 0 ? std::string(";note")
                                      : std::string(keys[random() % std::size(keys)]) + "="
                    + values[random() % std::size(values)];
            text += "\r\n";
        }
        IniStore::KeyValues pairs;
        for (int i = static_cast<int>(random() % 4); i > 0; --i)
            pairs.emplace_back(keys[random() % std::size(keys)],
                               values[random() % std::size(values)]);

        IniStore oneByOne = IniStore::FromBytes(text);
        for (const auto &[key, value] : pairs)
            oneByOne.WriteString("S", key, value);
        IniStore atOnce = IniStore::FromBytes(text);
        atOnce.WriteStrings("s", pairs);
        ASSERT_EQ(atOnce.ToBytes(), oneByOne.ToBytes()) << text;
        ASSERT_EQ(atOnce.Changed(), oneByOne.Changed()) << text;
    }
}

TEST(IniStoreIndexTest, DuplicateKeysInALargeSection) {
    std::string text = "[Big]\r\n";
    for (int i = 0; i < 100; ++i)
        text += "k" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
    // K5 and k5 repeat key k5 near the end of a large section, after its first line.
    text += "K5=second\r\nk5=third\r\n";
    IniStore store = IniStore::FromBytes(text);
    // A read finds the first line, and each delete removes it, exposing the next; 102 lines minus
    // three deletions leave 99.
    EXPECT_EQ(store.ReadString("big", "k5", "-"), "5");
    store.DeleteKey("Big", "k5");
    EXPECT_EQ(store.ReadString("Big", "k5", "-"), "second");
    store.DeleteKey("Big", "k5");
    EXPECT_EQ(store.ReadString("Big", "k5", "-"), "third");
    store.DeleteKey("Big", "k5");
    EXPECT_EQ(store.ReadString("Big", "k5", "-"), "-");
    EXPECT_EQ(store.LineCount("Big"), 99u);
}

TEST(IniStoreIndexTest, ManySectionsAreAllFound) {
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "[S" + std::to_string(i) + "]\r\nv=" + std::to_string(i) + "\r\n";
    IniStore store = IniStore::FromBytes(text);
    // Sections are looked up in another letter case, from the last one down in steps of 7.
    for (int i = 4999; i >= 0; i -= 7)
        ASSERT_EQ(store.ReadInteger("s" + std::to_string(i), "V", -1), i);
    for (int i = 0; i < 5000; i += 2)
        store.EraseSection("S" + std::to_string(i));
    for (int i = 0; i < 5000; ++i)
        ASSERT_EQ(store.SectionExists("S" + std::to_string(i)), i % 2 == 1) << i;
    // Erasing every even-numbered section leaves 2,500, and each odd-numbered one is still found.
    EXPECT_EQ(store.SectionNames().size(), 2500u);
}

} // namespace
} // namespace fern
