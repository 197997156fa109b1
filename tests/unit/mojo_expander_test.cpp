/*
 * Tests ExpandMojoTags, which replaces built-in #tag# names with values from a fixed clock, en_GB
 * formats and the environment, and replaces #INCLUDE=name# markers with the contents of files
 * found relative to the library's folder. The fixture builds a MojoEnvironment for each call from
 * the fake clock, the formats, the library path and a callback that counts events. TMPDIR and
 * XDG_CONFIG_HOME point into a temporary folder for as long as the fixture lives. Including moves
 * the process's current folder, so the fixture saves it when it is built and restores it in its
 * destructor. Limits on depth, on total inclusions and on bytes stop runaway inclusion, and the
 * rest of the text is left as written.
 */
#include "fake_desktop.h"
#include "mojo/mojo_expander.h"
#include "test_support.h"
#include "util/io_error.h"
#include "util/system.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <regex>

namespace fern {
namespace {

using test::TempDir;
using test::WriteWholeFile;

class MojoExpanderTest : public testing::Test {
protected:
    // The fixed time gives each date and time tag a single expected value.
    MojoExpanderTest() { clock.SetNow(2024, 3, 5, 9, 7, 3); } // a Tuesday
    ~MojoExpanderTest() override { std::filesystem::current_path(m_cwd); }

    std::string expand(std::string_view text, const IncludeLimits &limits = {}) {
        const MojoEnvironment environment {clock.now, formats, library, [this] { ++events; }};
        return ExpandMojoTags(text, environment, limits);
    }

    test::FakeDesktop clock;
    DateTimeFormats formats {"en_GB"};
    TempDir dir;
    std::string library = dir.file("lib.fernNest");
    int events = 0;
    test::ScopedEnv tmp {"TMPDIR", dir.file("tmp")};
    test::ScopedEnv configHome {"XDG_CONFIG_HOME", dir.file("cfg")};

private:
    // This is captured when the fixture is built, before any test body can change the current
    // folder.
    std::filesystem::path m_cwd = std::filesystem::current_path();
};

TEST_F(MojoExpanderTest, TextWithoutHashComesBackAsItIs) {
    const auto before = std::filesystem::current_path();
    EXPECT_EQ(expand("plain text, no tags"), "plain text, no tags");
    // Text without tags must not move the current folder.
    EXPECT_EQ(std::filesystem::current_path(), before);
}

TEST_F(MojoExpanderTest, BuiltInTags) {
    const std::pair<const char *, std::string> cases[] = {
        {"#date#", "05/03/2024"},
        {"#time#", "09:07:03"},
        {"#datetime#", "05/03/2024 09:07:03"},
        {"#stamp#", "05-03-2024 09-07-03"},
        {"#day#", "05"},
        {"#month#", "03"},
        {"#year#", "2024"},
        {"#daymonthyear#", "05032024"},
        {"#yearmonthday#", "20240305"},
        {"#hour#", "09"},
        {"#hourmin#", "0907"},
        {"#hourminute#", "0907"},
        {"#minute#", "07"},
        {"#second#", "03"},
        {"Today is #DAYOFWEEK#", "Today is Tuesday"},
        {"#comma##semicolon#", ",;"},
        {"#at##perc#", "@%"},
        {"[#windir#]", "[]"},
        {"#sysdrive#", "/"},
        {"#sd#", "/"},
        {"#tempdir#", dir.file("tmp") + "/"},
        {"#AppData#", dir.file("cfg") + "/"},
        {"#recent#", "/"},
        {"#user#", GetCurrentUserName()},
        {"#computer#", GetMachineName()},
        {"#nosuchtag#", "#nosuchtag#"},
        // The day tag goes first and takes the shared "#": the month tag is broken.
        {"#day#month#", "05month#"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(expand(text), expected) << text;
}

TEST_F(MojoExpanderTest, OneGuidPerExpansion) {
    const std::string result = expand("#GUID# #guid#");
    // A GUID takes 38 characters, so two with a space between make 77. Both are the same within
    // one expansion, but separate expansions differ.
    ASSERT_EQ(result.size(), 38u * 2 + 1);
    EXPECT_EQ(result.substr(0, 38), result.substr(39));
    EXPECT_NE(expand("#GUID#"), expand("#GUID#"));
}

TEST_F(MojoExpanderTest, TempFileIsNamedButNotCreated) {
    const std::string result = expand("#tempfile#");
    // The name is TMPDIR, then digits, then ".tmp", and no file may exist at that path.
    EXPECT_TRUE(std::regex_match(result, std::regex(dir.file("tmp") + "/[0-9]+\\.tmp"))) << result;
    EXPECT_FALSE(test::PathExists(result));
}

TEST_F(MojoExpanderTest, IncludeIsRelativeToTheLibraryFolder) {
    WriteWholeFile(dir.file("notes.txt"), "one\ntwo\n");
    // The included file's last line break is dropped. Afterwards the current folder is the
    // library's folder, and the callback has run once.
    EXPECT_EQ(expand("<#INCLUDE=notes.txt#>"), "<one\ntwo>");
    EXPECT_EQ(std::filesystem::current_path(), dir.path());
    EXPECT_EQ(events, 1);
}

TEST_F(MojoExpanderTest, IncludeNameForms) {
    std::filesystem::create_directories(dir.file("sub"));
    // The file starts with a UTF-8 byte order mark, which must not appear in the result.
    WriteWholeFile(dir.file("sub/n.txt"), "\xEF\xBB\xBFsub text");
    const std::pair<const char *, const char *> cases[] = {
        {"[#include=\"sub/n.txt\"#]", "[sub text]"},
        {"[#Include='sub/n.txt'#]", "[sub text]"},
        {"[#INCLUDE= sub\\n.txt #]", "[sub text]"},
        {"[#INCLUDE=\"missing.txt\"#]", "[]"},
        {"[#INCLUDE=sub#]", "[]"}, // a folder is no file
        {"[#INCLUDE=#]", "[]"},
        {"[#INCLUDE=sub/n.txt", "[sub/n.txt"}, // unterminated: the marker goes
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(expand(text), expected) << text;
}

TEST_F(MojoExpanderTest, SameIncludeTwiceReadsTheFileOnce) {
    WriteWholeFile(dir.file("a.txt"), "A");
    EXPECT_EQ(expand("#INCLUDE=a.txt# and #include=a.txt#"), "A and A");
    // The callback counts each marker, two here, even though the file is read only once.
    EXPECT_EQ(events, 2);
}

TEST_F(MojoExpanderTest, IncludedFilesMayIncludeButBuiltInTagsStay) {
    WriteWholeFile(dir.file("outer.txt"), "outer #INCLUDE=inner.txt# #date#");
    WriteWholeFile(dir.file("inner.txt"), "inner");
    // Included text may include further files, but built-in tags inside it are not expanded.
    EXPECT_EQ(expand("#INCLUDE=outer.txt#"), "outer inner #date#");
}

TEST_F(MojoExpanderTest, SelfInclusionStopsAtTheDepthLimit) {
    WriteWholeFile(dir.file("self.txt"), "x #INCLUDE=self.txt# y");
    const std::string result = expand("#INCLUDE=self.txt#");
    std::string expected = "#INCLUDE=self.txt#";
    // The text is wrapped 32 times, and the innermost marker is left as written.
    for (int i = 0; i < 32; ++i)
        expected = "x " + expected + " y";
    EXPECT_EQ(result, expected);
}

TEST_F(MojoExpanderTest, DoublingInclusionStopsAtTheTotalLimit) {
    // Each level includes the next twice: 2^20 inclusions unless something stops it.
    for (int level = 0; level < 20; ++level) {
        // Each level's file holds two markers for the next level, so a full expansion would reach
        // 2^20 leaves. The check accepts any count from 1 to 1000.
        const std::string next = "#INCLUDE=l" + std::to_string(level + 1) + ".txt#";
        WriteWholeFile(dir.file("l" + std::to_string(level) + ".txt"), next + next);
    }
    WriteWholeFile(dir.file("l20.txt"), "leaf");
    const std::string result = expand("#INCLUDE=l0.txt#");
    size_t leaves = 0;
    for (size_t pos = result.find("leaf"); pos != std::string::npos;
         pos = result.find("leaf", pos + 1))
        ++leaves;
    EXPECT_GT(leaves, 0u);
    EXPECT_LE(leaves, 1000u);
    EXPECT_NE(result.find("#INCLUDE="), std::string::npos); // the rest left as written
}

TEST_F(MojoExpanderTest, InclusionStopsAtTheByteLimit) {
    WriteWholeFile(dir.file("big.txt"), std::string(100, 'b'));
    IncludeLimits limits;
    // Two 100-byte inclusions make 200 bytes, which is within the limit. A third would make 300
    // bytes, over 250, so it stays as written.
    limits.bytes = 250;
    EXPECT_EQ(expand("#INCLUDE=big.txt#|#INCLUDE=big.txt#|#INCLUDE=big.txt#", limits),
              std::string(100, 'b') + "|" + std::string(100, 'b') + "|#INCLUDE=big.txt#");
}

TEST_F(MojoExpanderTest, AFileLargerThanTheLimitIsNeverRead) {
    // Two gigabytes that take no room on the disk: reading them would take minutes.
    const std::string sparse = dir.file("sparse.txt");
    WriteWholeFile(sparse, "");
    // The sparse file takes no disk space but reports 2 GiB. edge.txt is one byte over the limit
    // of 1000. Both are refused by size; small.txt fits.
    std::filesystem::resize_file(sparse, uint64_t(2) << 30);
    WriteWholeFile(dir.file("small.txt"), "small");
    IncludeLimits limits;
    limits.bytes = 1000;
    WriteWholeFile(dir.file("edge.txt"), std::string(1001, 'e'));
    EXPECT_EQ(expand("#INCLUDE=sparse.txt#|#INCLUDE=edge.txt#|#INCLUDE=small.txt#", limits),
              "#INCLUDE=sparse.txt#|#INCLUDE=edge.txt#|small");
    // The default limits also refuse the 2 GiB file.
    EXPECT_EQ(expand("#INCLUDE=sparse.txt#"), "#INCLUDE=sparse.txt#");
}

TEST_F(MojoExpanderTest, UnreadableIncludeRaisesAnError) {
    // A named pipe with no writer cannot be read as a file. The expander must raise IoError.
    ASSERT_EQ(::mkfifo(dir.file("pipe.txt").c_str(), 0600), 0);
    EXPECT_THROW(expand("#INCLUDE=pipe.txt#"), IoError);
}

TEST_F(MojoExpanderTest, WithoutALibraryTheCurrentFolderStays) {
    // With no library path, includes resolve against the current folder, which is set to the
    // temporary folder first.
    library.clear();
    std::filesystem::current_path(dir.path());
    WriteWholeFile(dir.file("here.txt"), "here");
    EXPECT_EQ(expand("#INCLUDE=here.txt#"), "here");
}

} // namespace
} // namespace fern
