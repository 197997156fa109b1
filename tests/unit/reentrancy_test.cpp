// What happens when the event loop runs inside something else: a tick inside a
// command's warning or question, a handover or command arriving while a load or
// a tick is under way. The fake desktop runs the intruder where a modal loop or
// a balloon would let it in.

#include "app/tfrm_main.h"
#include "dialogs/desktop.h"
#include "dialogs/entry_editor.h"
#include "fake_desktop.h"
#include "library/entry_table.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "program_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <functional>

namespace fern {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::WriteWholeFile;

// A library of `entries` entries whose "Contents" lists `listed` GUIDs: those
// without a section stay free slots, and more than 100,000 listed makes the load
// warn after it has filled the table.
std::string libraryText(int entries, int listed) {
    std::string text = "[Contents]\r\nCount=" + std::to_string(listed) + "\r\n";
    for (int i = 0; i < listed; ++i)
        text += std::to_string(i + 1) + "={G" + std::to_string(i) + "}\r\n";
    for (int i = 0; i < entries; ++i)
        text += "[{G" + std::to_string(i) + "}]\r\nTitle=Entry " + std::to_string(i) + "\r\n";
    return text;
}

int listedEntries(const std::string &file) {
    return IniStore(file).ReadInteger("Contents", "Count", -1);
}

class ReentrancyTest : public test::ProgramTest {
protected:
    void SetUp() override {
        writeConfiguration("[Options]\r\nNotify=0\r\nSaveURLS=0\r\n[Keywords]\r\nCount=1\r\n"
                           "1=invoice\r\n");
        WriteWholeFile(first, libraryText(3, 3));
        main.FormCreate({first});
    }

    std::string first = home.file("first.fernNest");
};

TEST_F(ReentrancyTest, TickInALoadsWarningSavesTheWholeNewLibrary) {
    // Five entries listed among 100,001 GUIDs: the load warns about the one left out.
    const std::string big = home.file("big.fernNest");
    WriteWholeFile(big, libraryText(5, EntryTable::kSlotCount + 1));
    desktop.duringWarning = [&] { copy("invoice 77"); };
    ASSERT_TRUE(main.LoadLibraryFile(big));
    ASSERT_EQ(desktop.warnings.size(), 1u);
    // The caught entry went into the new library, beside all it held.
    EXPECT_EQ(main.Entries().CountInUse(), 6);
    EXPECT_TRUE(
        test::WaitForFile(big, [&](const std::string &) { return listedEntries(big) == 6; }));
    EXPECT_EQ(listedEntries(first), 3);
}

TEST_F(ReentrancyTest, RecentFilesFailureDuringALoadDoesNotHoldIt) {
    // A file where the configuration folder is: the recent-files list cannot be written.
    std::filesystem::remove_all(home.file("config/Fern"));
    WriteWholeFile(home.file("config/Fern"), "in the way");
    const std::string other = home.file("other.fernNest");
    WriteWholeFile(other, libraryText(1000, 1000));
    // Were the warning modal, this tick would catch into a half-loaded table.
    bool copied = false;
    desktop.duringWarning = [&] {
        copy("invoice 78");
        copied = true;
    };
    ASSERT_TRUE(main.LoadLibraryFile(other));
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_FALSE(desktop.warnings[0].kind.empty()); // posted: nothing waited on it
    if (!copied)
        copy("invoice 78");
    EXPECT_TRUE(test::WaitForFile(
        other, [&](const std::string &) { return listedEntries(other) == 1001; }));
}

TEST_F(ReentrancyTest, TicksRunInsideAQuestion) {
    desktop.answers = {mrNo};
    desktop.duringQuestion = [&] { copy("copied while asked"); };
    main.Run(MenuCommand::ToolsClearRecent);
    EXPECT_EQ(main.History().HistoryIndex(), 0);
    EXPECT_EQ(main.LastClipText(), "copied while asked");
}

TEST_F(ReentrancyTest, HandoverDuringALoadWaitsForItsEnd) {
    const std::string big = home.file("big.fernNest");
    WriteWholeFile(big, libraryText(5, EntryTable::kSlotCount + 1));
    const std::string handed = home.file("handed.fernNest");
    WriteWholeFile(handed, libraryText(2, 2));
    desktop.duringWarning = [&] {
        main.sysUniqueOtherInstance({handed});
        // Not yet: the load that warns is not over.
        EXPECT_EQ(main.LibraryFileName(), big);
    };
    desktop.balloons.clear();
    main.LoadLibraryFile(big);
    EXPECT_EQ(main.LibraryFileName(), handed);
    EXPECT_EQ(main.Entries().CountInUse(), 2);
    ASSERT_EQ(desktop.balloons.size(), 2u);
    EXPECT_EQ(desktop.balloons[0].message, "big.fernNest\nFile Loaded!");
    EXPECT_EQ(desktop.balloons[1].message, "handed.fernNest\nFile Loaded!");
}

TEST_F(ReentrancyTest, CommandDuringATickWaitsForTheTick) {
    const std::string handed = home.file("handed.fernNest");
    WriteWholeFile(handed, libraryText(2, 2));
    // The catch's balloon lets a handover in before the catch has saved.
    desktop.duringBalloon = [&] {
        main.sysUniqueOtherInstance({handed});
        EXPECT_EQ(main.LibraryFileName(), first);
    };
    copy("invoice 79");
    EXPECT_EQ(listedEntries(first), 4); // the catch was saved where it was made
    EXPECT_EQ(listedEntries(handed), 2);
    EXPECT_EQ(main.LibraryFileName(), handed);
}

TEST_F(ReentrancyTest, ACommandThatFailsStillLetsTheWaitingOnesRun) {
    const std::string handed = home.file("handed.fernNest");
    WriteWholeFile(handed, libraryText(2, 2));
    // A handover arrives while the editor is open, and then the editor fails.
    desktop.Users<EntryEditor>().push_back([&](EntryEditor &) -> int {
        main.sysUniqueOtherInstance({handed});
        EXPECT_TRUE(main.HasPendingWork());
        throw std::runtime_error("the editor failed");
    });
    EXPECT_THROW(main.Run(MenuCommand::EditItem, 0), std::runtime_error);
    // Without a tick to pick it up, the handover ran when the command ended.
    EXPECT_EQ(main.LibraryFileName(), handed);
    EXPECT_FALSE(main.HasPendingWork());
}

TEST_F(ReentrancyTest, TicksAndHandoversInsideAFileInclusion) {
    // File inclusion is the one place the core lets the event loop run itself.
    const std::string including = home.file("including.fernNest");
    WriteWholeFile(home.file("part.txt"), "included part");
    WriteWholeFile(including, "[Contents]\r\nCount=1\r\n1={I}\r\n[{I}]\r\nTitle=Inc\r\nGUID={I}\r\n"
                              "ClipCount=1\r\nClipLine0=#INCLUDE=part.txt#\r\n");
    const std::string handed = home.file("handed.fernNest");
    WriteWholeFile(handed, libraryText(2, 2));
    ASSERT_TRUE(main.LoadLibraryFile(including));
    int yields = 0;
    desktop.onProcessEvents = [&] {
        if (yields++ > 0)
            return;
        copy("invoice 80 while including");
        main.sysUniqueOtherInstance({handed});
        // The handover waits for the command to end; the tick did not.
        EXPECT_EQ(main.LibraryFileName(), including);
        EXPECT_EQ(main.LastClipText(), "invoice 80 while including");
    };
    main.Run(MenuCommand::CopyToItem, 0);
    EXPECT_EQ(yields, 1);
    EXPECT_EQ(desktop.clipboard, "included part");
    EXPECT_EQ(main.LastClipText(), "included part"); // the next tick records nothing
    EXPECT_EQ(main.LibraryFileName(), handed);
    // The tick inside caught its text into the library it ran in.
    EXPECT_TRUE(test::WaitForFile(including,
                                  [&](const std::string &) { return listedEntries(including) == 2; }));
}

// Where the platform reports clipboard changes, a tick reads the clipboard only
// after a report. Whoever else reads it first (the menu, a command) must not
// make the next tick skip a change it has never looked at.
struct ReportedChangeCase {
    const char *name;
    std::function<void(TfrmMain &, test::FakeDesktop &)> readerBeforeTheTick;
};

class ReportedChangeTest : public test::ProgramTest,
                           public testing::WithParamInterface<ReportedChangeCase> { };

TEST_P(ReportedChangeTest, ChangeReadByAnotherIsStillRecorded) {
    // Auto change and the catcher on: the program owns the clipboard after each
    // of its own rewrites, as in the run that lost copies.
    writeConfiguration("[Options]\r\nNotify=0\r\nAutoChange=1\r\nCatcher=1\r\n"
                       "[Keywords]\r\nCount=1\r\n1=invoice\r\n");
    const std::string first = home.file("first.fernNest");
    WriteWholeFile(first, libraryText(3, 3));
    main.FormCreate({first});
    copy("before");
    desktop.reportsChanges = true;
    desktop.OtherProgramCopies("invoice 81 arrived");
    GetParam().readerBeforeTheTick(main, desktop);
    main.tmrClipTimer();
    main.tmrClipTimer();
    const HistoryRing &history = main.History();
    ASSERT_GE(history.HistoryIndex(), 0);
    EXPECT_EQ(history[history.HistoryIndex()].Text.View().Joined(), "invoice 81 arrived");
    // Caught, and saved in the background.
    EXPECT_TRUE(
        test::WaitForFile(first, [&](const std::string &) { return listedEntries(first) == 4; }));
}

INSTANTIATE_TEST_SUITE_P(
    Readers, ReportedChangeTest,
    testing::Values(
        ReportedChangeCase {"TheMenuOpens",
                            [](TfrmMain &main, test::FakeDesktop &) { main.popMainPopup(); }},
        ReportedChangeCase {"TheMenuOpensInsideACommand",
                            [](TfrmMain &main, test::FakeDesktop &desktop) {
                                desktop.answers = {mrNo};
                                desktop.duringQuestion = [&main] { main.popMainPopup(); };
                                main.Run(MenuCommand::ToolsClearRecent);
                            }},
        ReportedChangeCase {"AddFromCurrentIsCancelled",
                            [](TfrmMain &main, test::FakeDesktop &desktop) {
                                desktop.Users<EntryEditor>().push_back(
                                    [](EntryEditor &) { return mrCancel; });
                                main.Run(MenuCommand::ContentsAddCurrent);
                            }}),
    [](const testing::TestParamInfo<ReportedChangeCase> &info) { return info.param.name; });

class ExitTest : public ReentrancyTest { };

TEST_F(ExitTest, EndsWithoutAWordWhenEverythingIsSaved) {
    EXPECT_TRUE(main.actApplicationExitExecute());
    EXPECT_TRUE(desktop.warnings.empty());
    EXPECT_TRUE(test::PathExists(home.file("config/Fern/fernNest.cfg")));
}

TEST_F(ExitTest, FailedStepIsNamedAndTheUserDecides) {
    // The configuration cannot be written; the library still is.
    std::filesystem::remove_all(home.file("config/Fern"));
    WriteWholeFile(home.file("config/Fern"), "in the way");
    const std::string older = home.file("older.fernNest");
    WriteWholeFile(older, "[Contents_2]\r\nTitle=Old\r\n");
    main.LoadLibraryFile(older);
    desktop.warnings.clear();

    desktop.answers = {mrNo};
    EXPECT_FALSE(main.actApplicationExitExecute());
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_NE(desktop.warnings[0].message.find("fernNest.cfg"), std::string::npos);
    EXPECT_EQ(desktop.log.back(), "AskQuestion|Not everything could be saved.\n\rExit anyway?");
    EXPECT_EQ(listedEntries(older), 1); // the library step ran before the failing one

    desktop.answers = {mrCancel}; // closing the question stays
    EXPECT_FALSE(main.actApplicationExitExecute());
    desktop.answers = {mrYes};
    EXPECT_TRUE(main.actApplicationExitExecute());
}

} // namespace
} // namespace fern
