/*
 * Tests the file menu commands of the main form: new, open, save, save as, recent files, the
 * auto-save timer, and refusing files that hold no library. Each test writes a configuration
 * through start and creates the form. It then runs commands with the fake desktop's queued file
 * choices and answers, and checks the files on disk, the MRU list in the configuration file, and
 * the desktop's log, balloons and warnings.
 */
#include "app/tfrm_main.h"
#include "fake_desktop.h"
#include "program_test.h"
#include "library/entry_table.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

namespace fern {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::WriteWholeFile;

// A library with a single entry {A}, plus a tag "sig" whose text is "Regards", so the tests can
// see whether the tag sections travel with a save.
constexpr const char *kTagged
    = "[Contents]\r\nCount=1\r\n1={A}\r\n[{A}]\r\nTitle=A\r\n"
      "[MojoTags]\r\nCount=1\r\n1=sig\r\n[Mojo_sig]\r\nCount=1\r\n1=Regards\r\n";

class DocumentCommandsTest : public test::ProgramTest {
protected:
    void SetUp() override { start(""); }
    // Starts with these options and lists in the configuration file.
    void start(const std::string &configuration) {
        writeConfiguration(configuration);
        main.FormCreate({});
        // Clearing after FormCreate means balloons and prompts from start-up never count against a
        // test.
        desktop.balloons.clear();
        desktop.ClearLog();
    }
    // Writes the text into a file in the temporary home and returns its full path.
    std::string library(const std::string &name, const char *text = kTagged) {
        WriteWholeFile(home.file(name), text);
        return home.file(name);
    }
    StringList recent() {
        // The MRU list is read back from the configuration file on disk, so only what has been
        // written there is seen.
        const IniStore config(main.Settings().ConfigFile);
        StringList list;
        ReadCountedList(config, "MRU", list, "");
        return list;
    }
};

TEST_F(DocumentCommandsTest, SaveWithoutAFileAsksForOneAndCancelWritesNothing) {
    // This first nullopt cancels the file choice that FileNew asks for.
    desktop.chosenFiles = {std::nullopt};
    main.Run(MenuCommand::FileNew);
    desktop.ClearLog();
    desktop.balloons.clear();
    desktop.chosenFiles = {std::nullopt};
    main.Run(MenuCommand::FileSave);
    // The save dialog starts in LastDir, with the filter and a default extension. Cancelling it
    // writes nothing, shows no balloon and leaves no file name.
    EXPECT_EQ(desktop.log.back(),
              "ChooseFileToSave|" + main.Settings().LastDir
                  + "|fernNest File|*.fernNest|.fernNest");
    EXPECT_TRUE(desktop.balloons.empty());
    EXPECT_EQ(main.LibraryFileName(), "");
}

TEST_F(DocumentCommandsTest, NewCancelledStillAnnouncesTheNewFile) {
    main.LoadLibraryFile(library("a.fernNest"));
    desktop.balloons.clear();
    desktop.chosenFiles = {std::nullopt};
    // The choice is cancelled, yet the library is still emptied and "File Created!" is still
    // shown.
    main.Run(MenuCommand::FileNew);
    EXPECT_EQ(main.Entries().CountInUse(), 0);
    EXPECT_EQ(main.LibraryFileName(), "");
    EXPECT_EQ(desktop.trayHint, "fernNest\n\nRight Click for Menu");
    ASSERT_EQ(desktop.balloons.size(), 1u);
    EXPECT_EQ(desktop.balloons[0].message, "File Created!");
}

TEST_F(DocumentCommandsTest, SaveAsTakesTheLibrarysTagsAlong) {
    main.LoadLibraryFile(library("a.fernNest"));
    desktop.chosenFiles = {home.file("copy.fernNest")};
    main.Run(MenuCommand::FileSaveAs);
    const IniStore copy(home.file("copy.fernNest"));
    EXPECT_EQ(copy.ReadString("Mojo_sig", "1", "-"), "Regards");
    EXPECT_EQ(copy.ReadString("{A}", "Title", "-"), "A");
    EXPECT_EQ(main.LibraryFileName(), home.file("copy.fernNest"));
    EXPECT_EQ(desktop.balloons.back().message, "copy.fernNest\nFile Saved!");
    // The copy is readable and writable by its owner only.
    EXPECT_EQ(test::FileMode(home.file("copy.fernNest")), 0600u);

    // A new file is written empty (Count=0) and without the tags of the library that was open.
    desktop.chosenFiles = {home.file("fresh.fernNest")};
    main.Run(MenuCommand::FileNew);
    const IniStore fresh(home.file("fresh.fernNest"));
    EXPECT_FALSE(fresh.SectionExists("MojoTags"));
    EXPECT_EQ(fresh.ReadInteger("Contents", "Count", -1), 0);
}

// Auto-save is off, and "invoice" is a keyword, so clipboard text containing it is caught as a new
// entry.
constexpr const char *kCatchInvoices
    = "[Options]\r\nAutoSave=0\r\n[Keywords]\r\nCount=1\r\n1=invoice\r\n";

TEST_F(DocumentCommandsTest, SaveAsOntoItselfSavesInPlace) {
    start(kCatchInvoices);
    const std::string path = library("a.fernNest");
    main.LoadLibraryFile(path);
    desktop.clipboard = "invoice 3";
    main.tmrClipTimer(); // caught, not saved
    desktop.chosenFiles = {path};
    main.Run(MenuCommand::FileSaveAs);
    const IniStore saved(path);
    // The count of 2 is the original entry plus the caught clip. The tags survive too, although
    // the target is the file being saved.
    EXPECT_EQ(saved.ReadInteger("Contents", "Count", 0), 2);
    EXPECT_EQ(saved.ReadString("Mojo_sig", "1", "-"), "Regards");
}

TEST_F(DocumentCommandsTest, TypedNameGetsTheExtension) {
    // A name typed without an extension gets ".fernNest", and LastDir becomes its folder with a
    // trailing slash.
    desktop.chosenFiles = {home.file("work")};
    main.Run(MenuCommand::FileSaveAs);
    EXPECT_TRUE(test::PathExists(home.file("work.fernNest")));
    EXPECT_EQ(main.Settings().LastDir, home.path() + "/");
}

TEST_F(DocumentCommandsTest, OpenStartsInTheLastFolder) {
    start("[Options]\r\nLastDir=" + home.path() + "\r\n");
    // The first open is cancelled, but the dialog still starts in LastDir plus a slash, and the
    // working directory moves there.
    desktop.chosenFiles = {std::nullopt, library("b.fernNest")};
    main.Run(MenuCommand::FileOpen);
    EXPECT_EQ(desktop.log.back(), "ChooseFileToOpen|" + home.path() + "/|fernNest File|*.fernNest");
    EXPECT_EQ(std::filesystem::current_path(), home.path());
    main.Run(MenuCommand::FileOpen);
    EXPECT_EQ(main.LibraryFileName(), home.file("b.fernNest"));
    EXPECT_EQ(main.Entries()[0].Title(), "A");
}

TEST_F(DocumentCommandsTest, RecentFileThatIsGone) {
    const std::string gone = library("gone.fernNest");
    main.LoadLibraryFile(gone);
    std::filesystem::remove(gone);
    main.Run(MenuCommand::RecentItem, gone);
    // The warning begins with the missing file's name.
    EXPECT_EQ(desktop.warnings.back().message, "gone.fernNest\n\rThat file does't exist!");
    EXPECT_EQ(recent(), StringList {gone}); // until the next load or save
    main.LoadLibraryFile(library("other.fernNest"));
    EXPECT_EQ(recent(), StringList {home.file("other.fernNest")});
}

TEST_F(DocumentCommandsTest, ClearRecentItems) {
    main.LoadLibraryFile(library("a.fernNest"));
    // No keeps the list. Cancel clears it, and Count=0 is written to the configuration.
    desktop.answers = {mrNo};
    main.Run(MenuCommand::ToolsClearRecent);
    EXPECT_EQ(recent().size(), 1u);
    desktop.answers = {mrCancel}; // closing the question counts as yes here
    main.Run(MenuCommand::ToolsClearRecent);
    EXPECT_TRUE(recent().empty());
    const IniStore config(main.Settings().ConfigFile);
    EXPECT_EQ(config.ReadInteger("MRU", "Count", -1), 0);
    main.LoadLibraryFile(library("b.fernNest"));
    EXPECT_EQ(recent(), StringList {home.file("b.fernNest")});
}

TEST_F(DocumentCommandsTest, RecentListKeepsTheLast35) {
    // After 36 loads the list holds the 35 newest, newest first: lib35 at the front, lib1 at the
    // back, lib0 dropped.
    for (int i = 0; i < 36; ++i)
        main.LoadLibraryFile(library("lib" + std::to_string(i) + ".fernNest"));
    const StringList list = recent();
    ASSERT_EQ(list.size(), 35u);
    EXPECT_EQ(list.front(), home.file("lib35.fernNest"));
    EXPECT_EQ(list.back(), home.file("lib1.fernNest"));
}

TEST_F(DocumentCommandsTest, AutoSaveTimerWritesNothingWhileAutoSaveIsOff) {
    start(kCatchInvoices);
    const std::string path = library("a.fernNest");
    main.LoadLibraryFile(path);
    desktop.clipboard = "invoice 3";
    main.tmrClipTimer();
    main.tmrAutoSaveTimer();
    // With AutoSave=0 the timer leaves the file byte for byte as it was, and the library stays
    // modified.
    EXPECT_EQ(test::ReadWholeFile(path), kTagged);
    EXPECT_TRUE(main.Modified());
}

TEST_F(DocumentCommandsTest, AutoSaveTimerSavesOnlyAChangedLibrary) {
    const std::string path = library("a.fernNest");
    main.LoadLibraryFile(path);
    // The write time is set to the clock's epoch, so any rewrite by the timer would show as a
    // changed time.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type {});
    main.tmrAutoSaveTimer();
    EXPECT_EQ(std::filesystem::last_write_time(path), std::filesystem::file_time_type {});

    // The older layout is a change: the file is written in the current one.
    const std::string older = library("older.fernNest", "[Contents_2]\r\nTitle=Old\r\n");
    // A file in the older [Contents_2] layout loads as modified. The timer then writes it with a
    // [Contents] count of 1 and clears the flag.
    main.LoadLibraryFile(older);
    EXPECT_TRUE(main.Modified());
    main.tmrAutoSaveTimer();
    EXPECT_EQ(IniStore(older).ReadInteger("Contents", "Count", -1), 1);
    EXPECT_FALSE(main.Modified());
    EXPECT_EQ(desktop.balloons.size(), 2u); // two "File Loaded!": the timer shows nothing
}

} // namespace
} // namespace fern

namespace fern {
namespace {

TEST_F(DocumentCommandsTest, JunkIsRefusedAndTheOpenLibraryStays) {
    const std::string current = library("current.fernNest");
    ASSERT_TRUE(main.LoadLibraryFile(current));
    // The explicit length keeps the embedded zero bytes, which constructing from a C string would
    // stop at.
    const std::string utf16("\xFF\xFE[\0C\0o\0n\0t\0e\0n\0t\0s\0]\0", 22);
    const std::string junk = library("junk.fernNest", "");
    // Both kinds of content fail to load with a single warning that names the file. The library
    // already open stays, and the refused file is never rewritten.
    for (const std::string &bytes : {utf16, std::string(10000, 'x')}) {
        test::WriteWholeFile(junk, bytes);
        desktop.warnings.clear();
        EXPECT_FALSE(main.LoadLibraryFile(junk));
        ASSERT_EQ(desktop.warnings.size(), 1u);
        EXPECT_NE(desktop.warnings[0].message.find("junk.fernNest"), std::string::npos);
        EXPECT_EQ(main.LibraryFileName(), current);
        EXPECT_EQ(main.Entries()[0].Title(), "A");
        EXPECT_EQ(test::ReadWholeFile(junk), bytes); // never written over
    }
}

} // namespace
} // namespace fern
