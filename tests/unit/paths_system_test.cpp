/*
 * Exercises path, system-query and program-start helpers on a POSIX system. Each test works in its
 * own temporary folder and uses ScopedEnv objects to give HOME, TMPDIR, PATH or an XDG variable a
 * known value, or none, for the block. The expected values pin the platform mapping: paths use the
 * slash separator, the Windows-only query answers empty, and shell-folder names resolve to XDG
 * locations. Program starts are checked through the files they leave or the IoError they throw.
 */
#include "test_support.h"
#include "util/io_error.h"
#include "util/paths.h"
#include "util/system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

namespace fern {
namespace {

using test::ScopedEnv;
using test::TempDir;

// The separator is added only when missing, and an empty path stays empty rather than becoming the
// root.
TEST(PathsTest, AddTrailingBackslashUsesThePlatformSeparator) {
    EXPECT_EQ(AddTrailingBackslash("/home/ann/dir"), "/home/ann/dir/");
    EXPECT_EQ(AddTrailingBackslash("/home/ann/dir/"), "/home/ann/dir/");
    EXPECT_EQ(AddTrailingBackslash(""), "");
}

// The file name is what follows the last separator, so a trailing slash gives "". The folder part
// keeps its trailing slash. The extension keeps its dot and letter case, and a dot in a folder
// name does not count as one.
TEST(PathsTest, PartsOfAPath) {
    EXPECT_EQ(ExtractFileName("/a/b/work.fernNest"), "work.fernNest");
    EXPECT_EQ(ExtractFileName("work.fernNest"), "work.fernNest");
    EXPECT_EQ(ExtractFileName("/a/b/"), "");
    EXPECT_EQ(ExtractFilePath("/a/b/work.fernNest"), "/a/b/");
    EXPECT_EQ(ExtractFilePath("work.fernNest"), "");
    EXPECT_EQ(ExtractFileExt("/a.b/notes.TXT"), ".TXT");
    EXPECT_EQ(ExtractFileExt("/a.b/README"), "");
}

// Every level of x/y/z is created by one call. The last check shows the call returns false when a
// path component already exists as a regular file.
TEST(PathsTest, ForceDirectoriesCreatesEveryMissingFolder) {
    TempDir dir;
    const std::string deep = dir.file("x/y/z");
    EXPECT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_FALSE(FileExists(deep)); // a folder is not a file
    test::WriteWholeFile(dir.file("plain"), "x");
    EXPECT_FALSE(ForceDirectories(dir.file("plain/sub")));
}

// 38 characters are 32 hex digits, four dashes and two braces, in upper case, with the version
// digit 4 and a variant digit of 8 to B. A thousand draws must all differ, so a repeat shows up as
// a set smaller than 1000.
TEST(SystemTest, GuidTextHasTheRegistryFormAndIsNew) {
    const std::regex form(
        R"(\{[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        const std::string guid = CreateGuidText();
        ASSERT_EQ(guid.size(), 38u);
        ASSERT_TRUE(std::regex_match(guid, form)) << guid;
        seen.insert(guid);
    }
    EXPECT_EQ(seen.size(), 1000u);
}

// The name-based form carries version digit 5. The same name, the empty one included, always gives
// the same text, and a change of letter case in a single character gives a different one.
TEST(SystemTest, AGuidFromANameIsStableAndDiffersByName) {
    const std::regex form(
        R"(\{[0-9A-F]{8}-[0-9A-F]{4}-5[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}\})");
    const std::string guid = GuidFromName("entry\ntext");
    EXPECT_TRUE(std::regex_match(guid, form)) << guid;
    // Fixed for every run, machine and version: two programs merging the same
    // conflict must make the same GUID.
    EXPECT_EQ(guid, "{32AB142C-7628-591D-AB0F-C917E6469CCE}");
    EXPECT_EQ(GuidFromName(""), GuidFromName(""));
    EXPECT_NE(GuidFromName("entry\ntext"), GuidFromName("entry\ntexT"));
}

// A set TMPDIR is returned as given. With it unset, the fallback is /tmp/ with its trailing
// separator.
TEST(SystemTest, TempDirFollowsTmpdir) {
    {
        ScopedEnv env("TMPDIR", "/var/tmp/x/");
        EXPECT_EQ(GetTempDir(), "/var/tmp/x/");
    }
    {
        ScopedEnv env("TMPDIR", std::nullopt);
        EXPECT_EQ(GetTempDir(), "/tmp/");
    }
}

// With no Windows folder on this platform the answer is empty, while the user and machine names
// must still be found.
TEST(SystemTest, QueriesWithoutWindowsCounterpart) {
    EXPECT_EQ(GetWindowsDir(), "");
    EXPECT_FALSE(GetCurrentUserName().empty());
    EXPECT_FALSE(GetMachineName().empty());
}

// Members are built in declaration order, so home exists before the ScopedEnv members below ask
// for its paths. Cache and data variables are removed so those folders fall back to their defaults
// under HOME.
class ShellFolderTest : public testing::Test {
protected:
    TempDir home;
    ScopedEnv homeEnv {"HOME", home.path()};
    ScopedEnv config {"XDG_CONFIG_HOME", home.file("cfg")};
    ScopedEnv cache {"XDG_CACHE_HOME", std::nullopt};
    ScopedEnv data {"XDG_DATA_HOME", std::nullopt};
};

TEST_F(ShellFolderTest, MapsTheKnownNames) {
    std::filesystem::create_directories(home.file("cfg"));
    // The file mixes a comment line, a $HOME-relative value and an absolute value. The cases check
    // that the comment is skipped, $HOME is expanded and an absolute path is taken as written.
    test::WriteWholeFile(home.file("cfg/user-dirs.dirs"),
                         "# written by xdg-user-dirs-update\n"
                         "XDG_DOCUMENTS_DIR=\"$HOME/Docs\"\n"
                         "XDG_MUSIC_DIR=\"/srv/music\"\n");
    const std::string h = home.path();
    // Names match regardless of letter case, and every answer ends with a separator. An unset
    // Desktop falls back to HOME/Desktop, an unset Pictures to HOME itself, and names without a
    // mapping, known or not, give "/".
    const std::pair<const char *, std::string> cases[] = {
        {"AppData", h + "/cfg/"},
        {"appdata", h + "/cfg/"},
        {"Personal", h + "/Docs/"},
        {"My Music", "/srv/music/"},
        {"Desktop", h + "/Desktop/"}, // unset: as xdg-user-dir answers
        {"My Pictures", h + "/"},
        {"Cache", h + "/.cache/"},
        {"Fonts", h + "/.local/share/fonts/"},
        {"Startup", h + "/cfg/autostart/"},
        {"Programs", h + "/.local/share/applications/"},
        {"Start Menu", h + "/.local/share/applications/"},
        {"Recent", "/"},
        {"Cookies", "/"},
        {"No Such Folder", "/"},
    };
    for (const auto &[name, expected] : cases)
        EXPECT_EQ(GetShellFolder(name), expected) << name;
}

TEST_F(ShellFolderTest, RelativeXdgVariableIsIgnored) {
    // This second ScopedEnv overrides the fixture's value for this test only. The check shows that
    // a relative value is ignored in favour of HOME/.config.
    ScopedEnv relative("XDG_CONFIG_HOME", "relative/cfg");
    EXPECT_EQ(GetShellFolder("AppData"), home.path() + "/.config/");
}

TEST(RunProgramTest, EachLineIsOneArgument) {
    TempDir dir;
    // Arguments are passed one per line, so "one two" must arrive as a single file name with its
    // space.
    RunProgram("touch", dir.file("one two") + "\n" + dir.file("three"), 7);
    // The program is not waited for: give it a moment to run.
    for (int i = 0; i < 500 && !test::PathExists(dir.file("three")); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(test::PathExists(dir.file("one two")));
    EXPECT_TRUE(test::PathExists(dir.file("three")));
}

TEST(RunProgramTest, MissingProgramRaisesAnErrorNamingIt) {
    try {
        RunProgram("/no/such/program", "", 3);
        // Reached only when no exception was thrown, which turns a silent success into a failure.
        FAIL() << "expected an error";
    } catch (const IoError &error) {
        EXPECT_EQ(error.fileName(), "/no/such/program");
        // The reason carries the system's own text for a missing file.
        EXPECT_NE(error.reason().find("No such file"), std::string::npos) << error.reason();
    }
}

} // namespace
} // namespace fern

namespace fern {
namespace {

TEST(OpenTest, WhatIsMissingToOpenSomethingIsSaid) {
    test::TempDir bin;
    // Returns the error's reason, or "opened" when the call does not throw, so an unexpected
    // success shows up as a mismatched string.
    const auto reason = [](const std::string &target) {
        try {
            OpenWithAssociatedApplication(target);
        } catch (const IoError &error) {
            return error.reason();
        }
        return std::string("opened");
    };
    {
        // With PATH pointing at an empty folder the opener program cannot be found. The reason
        // names what could not be opened: addresses and files get different messages.
        test::ScopedEnv path("PATH", bin.path()); // no xdg-open at all
        EXPECT_EQ(reason("https://example.org/"),
                  "there is no program to open web and mail addresses (xdg-open is missing: "
                  "install xdg-utils)");
        EXPECT_NE(reason("/home/alex/notes.txt").find("files and folders"), std::string::npos);
    }
    // xdg-open without a tool for the address ends with 3.
    test::WriteWholeFile(bin.file("xdg-open"), "#!/bin/sh\nexit 3\n");
    ::chmod(bin.file("xdg-open").c_str(), 0755);
    test::ScopedEnv path("PATH", bin.path());
    EXPECT_EQ(reason("mailto:a@example.org"),
              "this desktop has no program set to open web and mail addresses");
}

} // namespace
} // namespace fern
