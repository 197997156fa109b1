/*
 * Tests the main window's start-up, library loading and saving, clipboard polling and shutdown
 * against a fake desktop that records balloons, warnings, the tray hint, answers and calls. Each
 * test writes library and configuration files under a temporary home. It then drives `main`
 * through FormCreate or StartUp, menu commands, timer ticks and copies. Finally it checks the
 * window's state, the desktop's records and the files on disk. PollCycleTest and its quiet variant
 * turn off URL saving and catching, so only change notices remain. StartUpLoadTest ticks until a
 * background load has been taken in.
 */
#include "app/tfrm_main.h"
#include "fake_desktop.h"
#include "library/entry_table.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "program_test.h"
#include "tray/entry_rows.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

namespace fern {
namespace {

using test::ReadWholeFile;
using test::ScopedEnv;
using test::TempDir;
using test::WriteWholeFile;

// A two-entry library in the current layout: a Contents list naming {A} then {B}, a section per
// entry, one tag with one line and one auto-change rule. Tests expecting two in-use entries, or
// Alpha before Beta, rely on this order.
constexpr const char *kLibraryText
    = "[Contents]\r\nCount=2\r\n1={A}\r\n2={B}\r\n"
      "[{A}]\r\nTitle=Alpha\r\nType=1\r\nCategory=Work\r\nTags=X\r\nGUID={A}\r\nClipCount=2\r\n"
      "ClipLine0=first\r\nClipLine1=second\r\n"
      "[{B}]\r\nTitle=Beta\r\nType=0\r\nCategory=\r\nTags=\r\nGUID={B}\r\nClipCount=0\r\n"
      "[MojoTags]\r\nCount=1\r\n1=sig\r\n[Mojo_sig]\r\nCount=1\r\n1=Regards\r\n"
      "[AutoChange]\r\nCount=1\r\n1=teh|the|||\r\n";

class TfrmMainTest : public test::ProgramTest {
protected:
    // Ends with a separator, so file names are appended directly; it lies under the temporary
    // home's config folder.
    std::string configDir() const { return home.file("config") + "/Fern/"; }
    std::string configFile() const { return configDir() + "fernNest.cfg"; }
    // Writes the text unchanged and returns the full path. Because kLibraryText is the default, a
    // test can compare the file byte for byte with the constant after close.
    std::string library(const std::string &name, const char *text = kLibraryText) {
        const std::string path = home.file(name);
        WriteWholeFile(path, text);
        return path;
    }
    // Creates the folder first, so a configuration can exist before FormCreate reads it.
    void writeConfig(const std::string &text) {
        std::filesystem::create_directories(configDir());
        WriteWholeFile(configFile(), text);
    }
    // The first item of the tray menu, which names the current library.
    std::string fileNameCaption() { return main.popMainPopup().children.front().caption; }
    // Reads the MRU counted list from the configuration file on disk, so it shows only what the
    // window has written there, not its memory.
    StringList recentFiles() {
        const IniStore config(configFile());
        StringList list;
        ReadCountedList(config, "MRU", list, "");
        return list;
    }
};

// With no configuration, start-up creates the folder and names a default library inside it but
// does not create that file. The hint says Untitled while the menu already shows the default name.
TEST_F(TfrmMainTest, FirstRunTakesEveryDefault) {
    main.FormCreate({});
    EXPECT_EQ(main.Settings().ConfigFile, configFile());
    EXPECT_TRUE(std::filesystem::is_directory(configDir()));
    EXPECT_EQ(main.Settings().LastFile, configDir() + "Clip.fernNest");
    EXPECT_EQ(main.LibraryFileName(), configDir() + "Clip.fernNest");
    EXPECT_EQ(desktop.trayHint, "fernNest\nUntitled\nRight Click for Menu");
    // The menu names the library the first entry will create.
    EXPECT_EQ(fileNameCaption(), "Clip.fernNest");
    EXPECT_TRUE(desktop.balloons.empty());
    EXPECT_TRUE(desktop.warnings.empty());
    EXPECT_EQ(main.Entries().CountInUse(), 0);
    EXPECT_FALSE(test::PathExists(main.LibraryFileName()));
}

// Only the first command-line path is loaded; the second is ignored and never enters the recent
// list. One balloon reports the load, and LastDir becomes the given file's folder with a trailing
// separator.
TEST_F(TfrmMainTest, CommandLineLibraryWinsOverTheLastOne) {
    const std::string last = library("last.fernNest", "[Contents]\r\nCount=0\r\n");
    const std::string given = library("given.fernNest");
    const std::string other = library("other.fernNest");
    writeConfig("[Options]\r\nLastFile=" + last + "\r\n");
    main.FormCreate({given, other});
    EXPECT_EQ(main.LibraryFileName(), given);
    EXPECT_EQ(main.Entries()[0].Title(), "Alpha");
    EXPECT_EQ(main.Entries()[1].Title(), "Beta");
    EXPECT_EQ(recentFiles(), StringList {given});
    EXPECT_EQ(desktop.trayHint, "fernNest\ngiven.fernNest\nRight Click for Menu");
    EXPECT_EQ(fileNameCaption(), "given.fernNest");
    ASSERT_EQ(desktop.balloons.size(), 1u);
    EXPECT_EQ(desktop.balloons[0].message, "given.fernNest\nFile Loaded!");
    EXPECT_EQ(main.Settings().LastDir, home.path() + "/");
}

// The warning names only the base name of the missing path; the configured last file is then
// loaded with both entries.
TEST_F(TfrmMainTest, MissingCommandLineLibraryFallsBackToTheLastOne) {
    const std::string last = library("last.fernNest");
    writeConfig("[Options]\r\nLastFile=" + last + "\r\n");
    main.FormCreate({home.file("missing.fernNest")});
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_EQ(desktop.warnings[0].title, "fernNest");
    EXPECT_EQ(desktop.warnings[0].message, "missing.fernNest\n\rThat file doesn't exist!");
    EXPECT_EQ(main.LibraryFileName(), last);
    EXPECT_EQ(main.Entries().CountInUse(), 2);
}

// A missing LastFile is kept as the library name but nothing loads. The hint says Untitled and no
// warning appears, unlike a missing command-line path.
TEST_F(TfrmMainTest, MissingLastLibraryStartsUntitledAndSilent) {
    writeConfig("[Options]\r\nLastFile=" + home.file("gone.fernNest") + "\r\n");
    main.FormCreate({});
    EXPECT_EQ(main.LibraryFileName(), home.file("gone.fernNest"));
    EXPECT_EQ(desktop.trayHint, "fernNest\nUntitled\nRight Click for Menu");
    EXPECT_TRUE(desktop.warnings.empty());
}

// Text already on the clipboard at start-up counts as seen, so the first tick records nothing and
// the history index stays -1.
TEST_F(TfrmMainTest, TextOnTheClipboardAtStartIsNoChange) {
    desktop.clipboard = "already there";
    main.FormCreate({});
    main.tmrClipTimer();
    EXPECT_EQ(main.History().HistoryIndex(), -1);
}

// A failed load returns false and leaves the current library and its two entries in place; the
// warning names only the base name.
TEST_F(TfrmMainTest, LoadingAMissingFileKeepsTheCurrentLibrary) {
    const std::string current = library("current.fernNest");
    main.FormCreate({current});
    EXPECT_FALSE(main.LoadLibraryFile(home.file("nope.fernNest")));
    EXPECT_EQ(main.LibraryFileName(), current);
    EXPECT_EQ(main.Entries().CountInUse(), 2);
    EXPECT_EQ(desktop.warnings.back().message, "nope.fernNest\n\rThat file doesn't exist!");
}

// A named pipe exists but is not a regular file. Loading it fails, the current library stays, and
// this warning carries the full path.
TEST_F(TfrmMainTest, UnreadableLibraryIsReportedAndChangesNothing) {
    const std::string current = library("current.fernNest");
    main.FormCreate({current});
    const std::string pipe = home.file("pipe.fernNest");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(main.LoadLibraryFile(pipe));
    EXPECT_EQ(main.LibraryFileName(), current);
    EXPECT_EQ(main.Entries().CountInUse(), 2);
    ASSERT_FALSE(desktop.warnings.empty());
    EXPECT_NE(desktop.warnings.back().message.find(pipe), std::string::npos);
}

// The older layout numbers its sections Contents_N, and loading places each at its number, so
// Contents_4 lands at index 4. Saving writes a Contents list in index order plus sections named by
// GUID. The other sections, including the old Contents_0, stay in the file. Reloading packs the
// entries: the empty-text entry moves from 4 to 1 and slot 4 is unused.
TEST_F(TfrmMainTest, OlderLayoutIsSavedInTheCurrentOneKeepingEverythingElse) {
    const std::string path = library(
        "old.fernNest",
        "[Contents_0]\r\nTitle=Old\r\nGUID={OLD}\r\nClipCount=1\r\nClipLine0=text\r\n"
        "[Contents_4]\r\nTitle=Empty text\r\nGUID={EMPTY}\r\nClipCount=0\r\n"
        "[AutoChange]\r\nCount=1\r\n1=teh|the|||\r\n[Mojo_sig]\r\nCount=1\r\n1=Regards\r\n");
    main.FormCreate({path});
    EXPECT_EQ(main.Entries()[4].Title(), "Empty text");
    main.Run(MenuCommand::FileSave);

    const IniStore saved(path);
    StringList contents;
    ReadCountedList(saved, "Contents", contents, "");
    EXPECT_EQ(contents, (StringList {"{OLD}", "{EMPTY}"}));
    EXPECT_EQ(saved.ReadString("{EMPTY}", "ClipCount", "-"), "0");
    EXPECT_EQ(saved.ReadString("AutoChange", "1", "-"), "teh|the|||");
    EXPECT_EQ(saved.ReadString("Mojo_sig", "1", "-"), "Regards");
    EXPECT_EQ(saved.ReadString("Contents_0", "Title", "-"), "Old");

    ASSERT_TRUE(main.LoadLibraryFile(path));
    EXPECT_EQ(main.Entries()[0].Title(), "Old");
    EXPECT_EQ(main.Entries()[0].Clip().ToList(), StringList {"text"});
    EXPECT_EQ(main.Entries()[1].Title(), "Empty text");
    EXPECT_TRUE(main.Entries()[1].Clip().empty());
    EXPECT_FALSE(main.Entries()[4].InUse());
}

TEST_F(TfrmMainTest, ByteOrderMarksOfAnEditorAreSkippedWhateverTheirNumber) {
    // Saved twice by an editor that adds a mark each time.
    const std::string path
        = library("marked.fernNest", (std::string("\xEF\xBB\xBF\xEF\xBB\xBF") + kLibraryText).c_str());
    main.FormCreate({path});
    EXPECT_TRUE(desktop.warnings.empty());
    ASSERT_EQ(main.Entries().CountInUse(), 2);
    // The queued Yes confirms the delete question, so entry 1 (Beta) goes and only {A} is listed
    // after the save.
    desktop.answers = {mrYes};
    main.Run(MenuCommand::DeleteItem, 1);
    main.Run(MenuCommand::FileSave);
    StringList contents;
    ReadCountedList(IniStore(path), "Contents", contents, "");
    EXPECT_EQ(contents, StringList {"{A}"});
    // The saved file starts directly with the header, so none of the marks survive a save.
    EXPECT_EQ(ReadWholeFile(path).substr(0, 10), "[Contents]");
}

// Two hundred missing paths and one good one are handed in as another instance would hand them.
// Warnings are cleared first so only the hand-over is counted. All failures are joined into one
// warning that names both the first and the last.
TEST_F(TfrmMainTest, ManyFilesThatCannotBeLoadedMakeOneWarning) {
    const std::string good = library("good.fernNest");
    main.FormCreate({});
    StringList handed;
    for (int i = 0; i < 200; ++i)
        handed.push_back(home.file("missing" + std::to_string(i) + ".fernNest"));
    handed.push_back(good);
    desktop.warnings.clear();
    main.sysUniqueOtherInstance(handed);
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_NE(desktop.warnings[0].message.find("missing0.fernNest"), std::string::npos);
    EXPECT_NE(desktop.warnings[0].message.find("missing199.fernNest"), std::string::npos);
    EXPECT_EQ(main.LibraryFileName(), good); // what could be loaded was
}

// The first save may write. The second, with nothing changed, must not replace the file; a file
// written anew and moved into place would get another inode.
TEST_F(TfrmMainTest, SavingAnUnchangedLibraryDoesNotRewriteIt) {
    const std::string path = library("lib.fernNest");
    main.FormCreate({path});
    main.Run(MenuCommand::FileSave);
    struct stat before { };
    ::stat(path.c_str(), &before);
    main.Run(MenuCommand::FileSave);
    struct stat after { };
    ::stat(path.c_str(), &after);
    EXPECT_EQ(before.st_ino, after.st_ino);
}

// Save As with a chosen path moves the current library, LastFile and the hint to the copy. The
// copy goes ahead of the old file in the recent list and is created with mode 0600.
TEST_F(TfrmMainTest, SaveUnderANewNameMakesItCurrentAndRecent) {
    main.FormCreate({library("a.fernNest")});
    const std::string copy = home.file("b.fernNest");
    desktop.chosenFiles = {copy};
    main.Run(MenuCommand::FileSaveAs);
    EXPECT_EQ(main.LibraryFileName(), copy);
    EXPECT_EQ(main.Settings().LastFile, copy);
    EXPECT_EQ(desktop.trayHint, "fernNest\nb.fernNest\nRight Click for Menu");
    EXPECT_EQ(recentFiles(), (StringList {copy, home.file("a.fernNest")}));
    EXPECT_EQ(test::FileMode(copy), 0600u);
}

// A plain file at config/Fern stops the configuration folder from being created. The load still
// succeeds, and exactly one warning names the configuration file.
TEST_F(TfrmMainTest, RecentListFailureDoesNotStopALoad) {
    // A file where the configuration folder should be: it cannot be created.
    std::filesystem::create_directories(home.file("config"));
    WriteWholeFile(home.file("config/Fern"), "in the way");
    main.FormCreate({library("lib.fernNest")});
    EXPECT_EQ(main.Entries().CountInUse(), 2);
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_NE(desktop.warnings[0].message.find(configFile()), std::string::npos);
}

// ShowNotifiers=0 silences the load balloon and the change and URL balloons. The keyword "x" found
// in the copy still raises its alert, with a warning icon.
TEST_F(TfrmMainTest, ShowNotifiersOffSilencesOrdinaryBalloonsOnly) {
    writeConfig("[Options]\r\nShowNotifiers=0\r\n[Keywords]\r\nCount=1\r\n1=x\r\n");
    main.FormCreate({library("lib.fernNest")});
    EXPECT_TRUE(desktop.balloons.empty());
    copy("x marks the spot"); // change, URL and catch: only the catch's alert shows
    ASSERT_EQ(desktop.balloons.size(), 1u);
    EXPECT_EQ(desktop.balloons[0].message, "Keyword: [x] Detected, Entry Added!");
    EXPECT_EQ(desktop.balloons[0].icon, BalloonIcon::Warning);
}

// Turns off URL saving and catching so a copy only records a change; the start-up balloons are
// cleared so counts begin at zero.
class PollCycleTest : public TfrmMainTest {
protected:
    void SetUp() override { start(""); }
    // The extra options are appended after the two fixed keys inside the same Options section.
    void start(const std::string &options) {
        writeConfig("[Options]\r\nSaveURLS=0\r\nCatcher=0\r\n" + options);
        main.FormCreate({});
        desktop.balloons.clear();
    }
};

class QuietPollCycleTest : public PollCycleTest {
protected:
    // Adds Notify=0, so changes are recorded with no balloon.
    void SetUp() override { start("Notify=0\r\n"); }
};

// A new copy sets LastClipText and shows one change balloon with the fixed time stamp. It also
// becomes history index 0, labelled with the bracketed time, " : " and the text.
TEST_F(PollCycleTest, NewTextIsAnnouncedAndRecorded) {
    copy("hello");
    EXPECT_EQ(main.LastClipText(), "hello");
    ASSERT_EQ(desktop.balloons.size(), 1u);
    EXPECT_EQ(desktop.balloons[0].title, "fernNest");
    EXPECT_EQ(desktop.balloons[0].message, "05/03/2024 09:07:03\nClipboard Changed");
    EXPECT_EQ(main.History().HistoryIndex(), 0);
    EXPECT_EQ(main.History()[0].Label, "[05/03/2024 09:07:03] : hello");
}

// Whitespace-only text is no change and leaves LastClipText empty. A repeat of the previous text
// is no change, but any difference, even a trailing space, counts. Trace: A, A (skipped), B, A, "A
// " gives four entries, indices 0 to 3, and four balloons.
TEST_F(PollCycleTest, BlankAndRepeatedTextsAreNoChange) {
    copy(" \r\n\t ");
    EXPECT_EQ(main.History().HistoryIndex(), -1);
    EXPECT_EQ(main.LastClipText(), "");
    copy("A");
    copy("A");
    copy("B");
    copy("A");
    copy("A ");
    EXPECT_EQ(main.History().HistoryIndex(), 3); // A, B, A, "A "
    EXPECT_EQ(desktop.balloons.size(), 4u);
}

TEST_F(QuietPollCycleTest, NotifyOffRecordsWithoutABalloon) {
    copy("quiet");
    EXPECT_TRUE(desktop.balloons.empty());
    EXPECT_EQ(main.History().HistoryIndex(), 0);
}

TEST_F(PollCycleTest, IdleTickReadsAndComparesOnly) {
    copy("something");
    // The log is emptied after the change is recorded, so it shows only what the next idle tick
    // does.
    desktop.ClearLog();
    main.tmrClipTimer();
    EXPECT_EQ(desktop.log, std::vector<std::string> {"ClipboardText"});
}

// The ampersand is doubled so the menu shows it literally instead of underlining the next letter.
// FileNew with its Save As cancelled leaves no file, and the caption says Untitled.
TEST_F(PollCycleTest, CaptionNamesTheCurrentFile) {
    main.LoadLibraryFile(library("work & play.fernNest"));
    EXPECT_EQ(fileNameCaption(), "work && play.fernNest"); // no access key
    // New names no file.
    desktop.chosenFiles = {std::nullopt};
    main.Run(MenuCommand::FileNew);
    EXPECT_EQ(fileNameCaption(), "Untitled");
}

// With quiet polling, 1026 copies (change 0 to 1025) wrap the ring: the 1026th lands back at index
// 0 with the newest label.
TEST_F(QuietPollCycleTest, RingWrapsAfter1025Changes) {
    for (int i = 0; i < 1026; ++i)
        copy("change " + std::to_string(i));
    EXPECT_EQ(main.History().HistoryIndex(), 0);
    EXPECT_EQ(main.History()[0].Label, "[05/03/2024 09:07:03] : change 1025");
    EXPECT_EQ(main.History().PreviousHistoryText(), "");
}

class ShutdownTest : public TfrmMainTest { };

// A single entry in the older numbered layout, with no Contents list and no clip lines.
constexpr const char *kOlderLayout = "[Contents_3]\r\nTitle=Old\r\nGUID={OLD}\r\n";

// Auto-save is on by default, so close rewrites the library with a Contents list. The
// configuration records LastFile and the URL taken from the copy, since SaveURLS is on here.
TEST_F(ShutdownTest, AutoSaveOnSavesAChangedLibraryAndWritesTheConfiguration) {
    // A library read in the older layout is written in the current one.
    const std::string path = library("lib.fernNest", kOlderLayout);
    main.FormCreate({path});
    copy("see http://example.org");
    main.FormClose();
    const IniStore saved(path);
    EXPECT_EQ(saved.ReadString("Contents", "1", "-"), "{OLD}");
    const IniStore config(configFile());
    EXPECT_EQ(config.ReadString("Options", "LastFile", "-"), path);
    EXPECT_EQ(config.ReadString("URLList", "1", "-"), "http://example.org");
}

TEST_F(ShutdownTest, UnchangedLibraryIsNotTouched) {
    const std::string path = library("lib.fernNest");
    main.FormCreate({path});
    // Setting the time to the clock's epoch marks the file; if close rewrote it, the time would
    // move.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type {});
    main.FormClose();
    EXPECT_EQ(std::filesystem::last_write_time(path), std::filesystem::file_time_type {});
}

// With AutoSave=0 the caught keyword entry raises the count to 3 in memory only. The library keeps
// its exact starting text, while the configuration is still written and keeps AutoSave false.
TEST_F(ShutdownTest, AutoSaveOffWritesOnlyTheConfiguration) {
    const std::string path = library("lib.fernNest");
    writeConfig("[Options]\r\nAutoSave=0\r\n[Keywords]\r\nCount=1\r\n1=invoice\r\n");
    main.FormCreate({path});
    copy("invoice 12");
    EXPECT_EQ(main.Entries().CountInUse(), 3);
    main.FormClose();
    EXPECT_EQ(ReadWholeFile(path), kLibraryText);
    const IniStore config(configFile());
    EXPECT_EQ(config.ReadString("Keywords", "1", "-"), "invoice");
    EXPECT_FALSE(config.ReadBool("Options", "AutoSave", true));
}

// The default library was never created: the caught entry stays in memory, close does not create
// the file, and only the configuration is written.
TEST_F(ShutdownTest, LibraryThatWasNeverCreatedIsNotSaved) {
    writeConfig("[Keywords]\r\nCount=1\r\n1=invoice\r\n");
    main.FormCreate({});
    copy("invoice 12");
    EXPECT_EQ(main.Entries().CountInUse(), 1);
    main.FormClose();
    EXPECT_FALSE(test::PathExists(main.LibraryFileName()));
    EXPECT_TRUE(test::PathExists(configFile()));
}

// The entry submenus are kept between openings while this version holds: it
// must change with every change of the table and with its reload.
TEST_F(TfrmMainTest, TheEntrySubmenusVersionFollowsTheTableAndTheCategories) {
    writeConfig("[Options]\r\nAutoSave=0\r\nNotify=0\r\n[Keywords]\r\nCount=1\r\n1=invoice\r\n");
    const std::string file = library("work.fernNest");
    main.FormCreate({file});
    // Reads the Edit submenu's version from a freshly built popup, or 0 if that item is absent.
    const auto version = [this] {
        for (const MenuItem &item : main.popMainPopup().children) {
            if (item.entries == EntrySubmenu::Edit)
                return item.entriesVersion;
        }
        return uint64_t(0);
    };
    // The items are made from rows taken once per version: they must follow it.
    const auto entryCount
        = [this] { return WithRunsExpanded(main.FillEntrySubmenu(EntrySubmenu::Delete)).size(); };
    // Trace: two reads with no change give the same version. A caught entry changes it and adds
    // one item. Reloading the same file changes it again.
    const uint64_t first = version();
    const size_t before = entryCount();
    EXPECT_EQ(version(), first) << "nothing changed";
    copy("invoice 12"); // caught into the library
    const uint64_t caught = version();
    EXPECT_NE(caught, first);
    EXPECT_EQ(entryCount(), before + 1);
    main.sysUniqueOtherInstance({file}); // the same file read again: another table
    EXPECT_NE(version(), caught);
}


// Start-up reads the library on a thread of its own; until a tick takes it in
// the program answers, and nothing reaches the half-loaded table.
class StartUpLoadTest : public TfrmMainTest {
protected:
    // Ticks until the library is in; a tick while it loads polls nothing.
    void tickUntilLoaded() {
        // The deadline stops a hung load after twenty seconds. Each tick that finds the load still
        // running must not have touched the history.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (main.Loading() && std::chrono::steady_clock::now() < deadline) {
            main.tmrClipTimer();
            if (main.Loading()) {
                EXPECT_EQ(main.History().HistoryIndex(), -1);
                std::this_thread::yield();
            }
        }
        ASSERT_FALSE(main.Loading());
    }
    // Finds a direct child by name, or nullptr. The pointer points into `menu` and is valid only
    // while that menu lives.
    const MenuItem *item(const MenuItem &menu, const std::string &name) {
        for (const MenuItem &child : menu.children) {
            if (child.name == name)
                return &child;
        }
        return nullptr;
    }
};

// Start-up returns while the library is still loading, with an empty table, pending work reported
// and the menu already naming the last file.
TEST_F(StartUpLoadTest, TheMenuSaysLoadingUntilATickTakesTheLibraryIn) {
    const std::string last = library("last.fernNest");
    writeConfig("[Options]\r\nLastFile=" + last + "\r\n");
    desktop.clipboard = "there at start";
    main.StartUp({});
    ASSERT_TRUE(main.Loading());
    EXPECT_TRUE(main.HasPendingWork()) << "the ticks take the library in";
    EXPECT_EQ(main.Entries().CountInUse(), 0);
    const MenuItem menu = main.popMainPopup();
    EXPECT_EQ(menu.children.front().caption, "last.fernNest");
    // Each entry submenu holds one disabled Loading item instead of rows taken from the
    // half-loaded table.
    for (const char *name : {"mnuEdit", "mnuDelete", "mnuCopyTo", "mnuExportTo", "mnuExecute"}) {
        const MenuItem *submenu = item(menu, name);
        ASSERT_NE(submenu, nullptr) << name;
        EXPECT_EQ(submenu->entries, EntrySubmenu::None) << name << " is not filled from the table";
        ASSERT_EQ(submenu->children.size(), 1u) << name;
        EXPECT_EQ(submenu->children[0].caption, "Loading\u2026");
        EXPECT_FALSE(submenu->children[0].enabled);
    }

    // A copy made while loading is caught once the library is in, not lost.
    desktop.clipboard = "copied while loading";
    ++desktop.changeCount;
    tickUntilLoaded();
    EXPECT_EQ(main.Entries().CountInUse(), 2);
    EXPECT_EQ(main.LibraryFileName(), last);
    EXPECT_EQ(desktop.trayHint, "fernNest\nlast.fernNest\nRight Click for Menu");
    // The tick after loading records the copy at index 0, and the Edit submenu is then filled from
    // the table and enabled.
    main.tmrClipTimer();
    ASSERT_EQ(main.History().HistoryIndex(), 0);
    EXPECT_EQ(*main.History()[0].Text.View().begin(), "copied while loading");
    const MenuItem *edit = item(main.popMainPopup(), "mnuEdit");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->entries, EntrySubmenu::Edit);
    EXPECT_TRUE(edit->enabled);
}

// A --menu request is deferred and returns at once while loading goes on. A --list request waits
// for the load and answers one tab-separated line per entry, starting with the title.
TEST_F(StartUpLoadTest, ARequestWaitsForTheLibraryAndTheMenuDoesNot) {
    const std::string last = library("last.fernNest");
    writeConfig("[Options]\r\nLastFile=" + last + "\r\n");
    main.StartUp({});
    EXPECT_EQ(main.HandleRequest({"--menu"}).deferred, CommandRequest::Verb::Menu);
    EXPECT_TRUE(main.Loading()) << "the menu opens at once";
    const ScriptCommands::Outcome listed = main.HandleRequest({"--list"});
    EXPECT_FALSE(main.Loading());
    // The rows come as the answer's text, a line each.
    const std::string &text = listed.result.text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_EQ(text.substr(0, 6), "Alpha\t");
}

// At start-up the missing-file warning is posted with kind "start-up" instead of opening a dialog,
// and the fallback to the last file happens within the ticks.
TEST_F(StartUpLoadTest, ALibraryThatCannotBeLoadedFallsBackToTheLastOneInTheTicks) {
    const std::string last = library("last.fernNest");
    writeConfig("[Options]\r\nLastFile=" + last + "\r\n");
    main.StartUp({home.file("missing.fernNest")});
    tickUntilLoaded();
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_EQ(desktop.warnings[0].kind, "start-up") << "posted: a tick opens no dialog";
    EXPECT_EQ(desktop.warnings[0].message, "missing.fernNest\n\rThat file doesn't exist!");
    EXPECT_EQ(main.LibraryFileName(), last);
    EXPECT_EQ(main.Entries().CountInUse(), 2);
}

// Closing before the load finishes still records the given file, not the old one, as LastFile.
TEST_F(StartUpLoadTest, ExitDuringTheLoadKeepsTheLibraryNamedAsTheLastOne) {
    writeConfig("[Options]\r\nLastFile=" + library("last.fernNest") + "\r\n");
    const std::string given = library("given.fernNest");
    main.StartUp({given});
    main.FormClose();
    const IniStore config(configFile());
    EXPECT_EQ(config.ReadString("Options", "LastFile", ""), given);
}

} // namespace
} // namespace fern
