/*
 * Tests AtomicFile, which gathers writes in a temporary file beside the target and puts it in the
 * target's place only on commit. Use runs open, write, then commit. An ExpectTarget call
 * beforehand makes commit throw ReplacedMeanwhile when the target is no longer the expected file.
 * WriteAll does the whole sequence in one call.
 */
#include "test_support.h"
#include "util/atomic_file.h"
#include "util/io_error.h"
#include "util/paths.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>

namespace fern {
namespace {

using test::ReadWholeFile;
using test::TempDir;
using test::WriteWholeFile;

// Counts what a folder holds, to show that no temporary file was left behind.
size_t entriesIn(const std::string &folder) {
    size_t count = 0;
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

TEST(AtomicFileTest, AWriteExpectingAVersionNeverGoesOverAnother) {
    TempDir dir;
    const std::string file = dir.file("lib.fernNest");
    WriteWholeFile(file, "first");
    // The identity is taken before the file is replaced, so it no longer matches at commit.
    const auto known = FileIdentity::Of(file);
    // Another program replaces the file after this one read it.
    AtomicFile::WriteAll(file, "theirs");
    AtomicFile late(file);
    late.ExpectTarget(known);
    late.open();
    late.write("mine");
    EXPECT_THROW(late.commit(), ReplacedMeanwhile);
    EXPECT_EQ(ReadWholeFile(file), "theirs");

    // An identity taken after the replacement matches, so this commit goes through.
    AtomicFile current(file);
    current.ExpectTarget(FileIdentity::Of(file));
    current.open();
    current.write("mine");
    current.commit();
    EXPECT_EQ(ReadWholeFile(file), "mine");

    // Expecting no file: one made meanwhile is not written over either.
    AtomicFile fresh(dir.file("new.fernNest"));
    fresh.ExpectTarget(std::nullopt);
    fresh.open();
    WriteWholeFile(dir.file("new.fernNest"), "made meanwhile");
    fresh.write("mine");
    EXPECT_THROW(fresh.commit(), ReplacedMeanwhile);
    EXPECT_EQ(ReadWholeFile(dir.file("new.fernNest")), "made meanwhile");
}

// A newly made file gets mode 0600.
TEST(AtomicFileTest, NewFileIsOwnerOnly) {
    TempDir dir;
    const std::string path = dir.file("new.cfg");
    AtomicFile::WriteAll(path, "hello");
    EXPECT_EQ(ReadWholeFile(path), "hello");
    EXPECT_EQ(test::FileMode(path), 0600u);
}

// Replacing an existing file carries its mode over, here 0644.
TEST(AtomicFileTest, ReplacingKeepsPermissions) {
    TempDir dir;
    const std::string path = dir.file("shared.cfg");
    WriteWholeFile(path, "old");
    ::chmod(path.c_str(), 0644);
    AtomicFile::WriteAll(path, "new");
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_EQ(test::FileMode(path), 0644u);
}

// The link stays a link, and the file it points to receives the content.
TEST(AtomicFileTest, WritesThroughASymbolicLink) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("real"));
    WriteWholeFile(dir.file("real/lib.fernNest"), "old");
    std::filesystem::create_symlink(dir.file("real/lib.fernNest"), dir.file("link.fernNest"));
    AtomicFile::WriteAll(dir.file("link.fernNest"), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.fernNest")));
    EXPECT_EQ(ReadWholeFile(dir.file("real/lib.fernNest")), "new");
}

// Each refusal is an IoError whose reason names the cause, and ADD_FAILURE lets the loop go on to
// the other case. Afterwards the read-only file keeps its content and mode, and the pipe is still
// a pipe.
TEST(AtomicFileTest, RefusesWhatIsNoWritableRegularFile) {
    TempDir dir;
    const std::string readOnly = dir.file("kept.fernNest");
    WriteWholeFile(readOnly, "protected");
    ::chmod(readOnly.c_str(), 0444);
    const std::string fifo = dir.file("pipe.fernNest");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char *reason;
    } cases[] = {{readOnly, "read-only"}, {fifo, "not a regular file"}};
    for (const auto &c : cases) {
        try {
            AtomicFile::WriteAll(c.path, "replaced");
            ADD_FAILURE() << c.path << " was written";
        } catch (const IoError &error) {
            EXPECT_NE(error.reason().find(c.reason), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(ReadWholeFile(readOnly), "protected");
    EXPECT_EQ(test::FileMode(readOnly), 0444u);
    struct stat info { };
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

// Sets a file's modification time to the given number of seconds ago.
void age(const std::string &path, int seconds) {
    // times[0] is the access time and times[1] the modification time. Both are set to the same
    // past moment, and flags of 0 follow a symbolic link.
    timespec times[2] {};
    ::clock_gettime(CLOCK_REALTIME, &times[1]);
    times[1].tv_sec -= seconds;
    times[0] = times[1];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// A leftover has the target's name, then .fernNest-write- and six characters. The one aged an hour
// is removed, and the one just written is kept as another instance's write under way. Every other
// name is kept, however old.
TEST(AtomicFileTest, OnlyItsOwnOldLeftoversGo) {
    TempDir dir;
    const std::string path = dir.file("lib.fernNest");
    WriteWholeFile(path, "old");
    const std::string leftover = dir.file("lib.fernNest.fernNest-write-a1B2c3");
    WriteWholeFile(leftover, "a copy left by a kill");
    age(leftover, 3600);
    // Another instance's write under way.
    const std::string underWay = dir.file("lib.fernNest.fernNest-write-zzzzzz");
    WriteWholeFile(underWay, "being written");
    // The user's own files, whatever they look like.
    const char *users[] = {"lib.fernNest.backup", "lib.fernNest.2024v1", "lib.fernNest.old123",
                           "lib.fernNest.a1B2c3", "lib.fernNest.bak1",   "lib.fernNest.toolong1",
                           "other.fernNest.fernNest-write-a1B2c3"};
    for (const char *name : users) {
        WriteWholeFile(dir.file(name), "not ours to remove");
        age(dir.file(name), 3600);
    }
    AtomicFile::WriteAll(path, "new");
    EXPECT_FALSE(test::PathExists(leftover));
    EXPECT_TRUE(test::PathExists(underWay));
    for (const char *name : users)
        EXPECT_TRUE(test::PathExists(dir.file(name))) << name;
}

TEST(AtomicFileTest, LinkOfAnotherUserIsNotFollowed) {
    // lchown to another owner needs root, so the test skips without it. WriteAll refuses to follow
    // a link owned by someone else, and the file behind it keeps its content.
    if (::geteuid() != 0)
        GTEST_SKIP() << "making a link that belongs to another user needs root";
    TempDir dir;
    const std::string victim = dir.file("victim");
    WriteWholeFile(victim, "theirs");
    const std::string link = dir.file("fernNest.cfg");
    std::filesystem::create_symlink(victim, link);
    ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
    EXPECT_THROW(AtomicFile::WriteAll(link, "overwritten"), IoError);
    EXPECT_EQ(ReadWholeFile(victim), "theirs");
}

TEST(AtomicFileTest, FoldersAreOwnerOnlyWhateverTheUmask) {
    TempDir dir;
    // A umask of 0 would let any requested mode through, yet both folder levels come out 0700. The
    // old umask is put back before the asserts, so a failure cannot leave it changed.
    const mode_t old = ::umask(0);
    const bool made = ForceDirectories(dir.file("config/Fern"));
    ::umask(old);
    ASSERT_TRUE(made);
    EXPECT_EQ(test::FileMode(dir.file("config")), 0700u);
    EXPECT_EQ(test::FileMode(dir.file("config/Fern")), 0700u);
}

TEST(AtomicFileTest, LargeWriteCrossesTheBuffer) {
    TempDir dir;
    std::string big;
    for (int i = 0; i < 200000; ++i)
        big += "line " + std::to_string(i) + "\r\n";
    AtomicFile file(dir.file("big"));
    file.open();
    // Slices of 1000 bytes cross the buffer many times, and substr shortens the last slice to what
    // is left.
    for (size_t i = 0; i < big.size(); i += 1000)
        file.write(std::string_view(big).substr(i, 1000));
    file.commit();
    EXPECT_EQ(ReadWholeFile(dir.file("big")), big);
}

TEST(AtomicFileTest, UncommittedWriteIsThrownAway) {
    TempDir dir;
    const std::string path = dir.file("keep");
    WriteWholeFile(path, "original");
    {
        // Leaving the scope without commit throws the temporary file away, so only the original
        // remains.
        AtomicFile file(path);
        file.open();
        file.write("half of something");
    }
    EXPECT_EQ(ReadWholeFile(path), "original");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

TEST(AtomicFileTest, MissingFolderIsAnErrorNamingTheFile) {
    TempDir dir;
    const std::string path = dir.file("no/such/folder/x.cfg");
    try {
        AtomicFile::WriteAll(path, "x");
        FAIL() << "expected an error";
    } catch (const IoError &error) {
        // The error keeps the target path, shows it in what(), and carries the system's reason
        // text.
        EXPECT_EQ(error.fileName(), path);
        EXPECT_NE(std::string(error.what()).find(path), std::string::npos);
        EXPECT_NE(error.reason().find("No such file or directory"), std::string::npos);
    }
}

// A write that fails part-way (here the file-size limit, as a full disk would)
// leaves the old file as it was and no temporary file behind.
TEST(AtomicFileTest, FailedWriteLeavesTheOldFile) {
    TempDir dir;
    const std::string path = dir.file("lib.fernNest");
    WriteWholeFile(path, "the old library");

    bool raised = false;
    {
        // The limit is lifted at the end of this scope, before the old file is read back.
        test::ScopedFileSizeLimit limit(64 * 1024);
        try {
            AtomicFile::WriteAll(path, std::string(1024 * 1024, 'x'));
        } catch (const IoError &error) {
            raised = true;
            EXPECT_EQ(error.fileName(), path);
            EXPECT_NE(error.reason().find("cannot write"), std::string::npos) << error.reason();
        }
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(ReadWholeFile(path), "the old library");
    EXPECT_EQ(entriesIn(dir.path()), 1u);
}

// A folder at the target path is an error, not something to replace.
TEST(AtomicFileTest, FolderInTheWayIsAnError) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("folder"));
    EXPECT_THROW(AtomicFile::WriteAll(dir.file("folder"), "x"), IoError);
}

} // namespace
} // namespace fern
