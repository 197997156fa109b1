/*
 * Checks the menu commands that put text on the clipboard or edit its lists, driving the main form
 * against a fake desktop that logs clipboard writes and questions, replays answers and inputs
 * queued in advance, and keeps balloons and warnings. Each test copies text through the fixture,
 * runs commands, then often ticks the poll (tmrClipTimer) to see whether the command's own write
 * is recorded as a change. The fixture turns change balloons and the keyword catcher off and
 * starts with a one-address URL list.
 */
#include "app/clipboard_commands.h"
#include "app/tfrm_main.h"
#include "dialogs/list_manager.h"
#include "dialogs/viewer.h"
#include "fake_desktop.h"
#include "program_test.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fern {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::WriteWholeFile;

class ClipboardCommandsTest : public test::ProgramTest {
protected:
    void SetUp() override {
        // With Notify=0 the only balloons left are those a command shows itself, so tests can read
        // desktop.balloons.back() as the command's confirmation.
        writeConfiguration("[Options]\r\nNotify=0\r\nCatcher=0\r\n"
                           "[URLList]\r\nCount=1\r\n1=http://a.org\r\n");
        main.FormCreate({});
        // Clearing the log here keeps the form's start-up calls out of the tests that inspect
        // desktop.log.
        desktop.ClearLog();
    }
};

TEST_F(ClipboardCommandsTest, HistoryItemPutsTheSlotTextWhichThePollRecords) {
    copy("abc");
    copy("other");
    // Cleared again so log[0] below is the first question asked, not one of the copies.
    desktop.ClearLog();
    // Answers are used in order, one per question: the first run is refused with No, the second
    // accepted with Yes.
    desktop.answers = {mrNo, mrYes};
    main.Run(MenuCommand::HistoryItem, 0);
    EXPECT_EQ(desktop.clipboard, "other");
    main.Run(MenuCommand::HistoryItem, 0);
    // History slots hold text as lines, so slot 0 ("abc") comes back with a trailing line break.
    EXPECT_EQ(desktop.log.back(), "SetClipboardText|abc\n");
    EXPECT_EQ(main.History()[0].Label, "[05/03/2024 09:07:03] : abc");
    EXPECT_EQ(desktop.log[0], "AskQuestion|Set to [" + main.History()[0].Label + "]?");
    EXPECT_EQ(desktop.clipboard, "abc\n");
    // The poll sees "abc\n" where "other" was, so it records a third entry: index 2, counting from
    // 0.
    main.tmrClipTimer();
    EXPECT_EQ(main.History().HistoryIndex(), 2); // a change like any other
}

TEST_F(ClipboardCommandsTest, LastHistoryEntryOnlyOnYes) {
    // With no history yet there is no entry to offer, so nothing is asked and the log stays empty.
    main.Run(MenuCommand::ContentsLastEntry); // nothing before: no question
    EXPECT_TRUE(desktop.log.empty());
    copy("one");
    copy("two");
    desktop.answers = {mrCancel, mrYes};
    main.Run(MenuCommand::ContentsLastEntry);
    EXPECT_EQ(desktop.clipboard, "two");
    main.Run(MenuCommand::ContentsLastEntry);
    // Yes sets the entry before the newest one, again read back from lines with a trailing break.
    EXPECT_EQ(desktop.clipboard, "one\n");
    ASSERT_FALSE(desktop.balloons.empty());
    EXPECT_EQ(desktop.balloons.back().message, "Set Clipboard to Last History Entry!");
}

TEST_F(ClipboardCommandsTest, TheConfirmationIsNotReplacedByTheChangeItMade) {
    // A second configuration with change balloons on; FormCreate runs again so the form reads it.
    writeConfiguration("[Options]\r\nNotify=1\r\nCatcher=0\r\nSaveURLS=0\r\n");
    main.FormCreate({});
    copy("one");
    copy("two");
    desktop.balloons.clear();
    desktop.answers = {mrYes};
    main.Run(MenuCommand::ContentsLastEntry);
    main.tmrClipTimer(); // the poll finds the text the command put there
    EXPECT_EQ(main.History().HistoryIndex(), 2); // recorded as a change
    ASSERT_EQ(desktop.balloons.size(), 1u);
    EXPECT_EQ(desktop.balloons[0].message, "Set Clipboard to Last History Entry!");
    copy("three"); // the next change of the user's own is announced again
    ASSERT_EQ(desktop.balloons.size(), 2u);
    EXPECT_NE(desktop.balloons[1].message.find("Clipboard Changed"), std::string::npos);
}

// Clearing the history goes on for every answer but No, so Cancel (the question closed) still
// clears; clearing the clipboard needs an explicit Yes.
TEST_F(ClipboardCommandsTest, ClearHistoryGoesOnUnlessNoAndClearClipboardOnlyOnYes) {
    copy("one");
    copy("two");
    desktop.answers = {mrNo, mrCancel};
    main.Run(MenuCommand::ToolsClearHistory);
    EXPECT_TRUE(main.History()[1].Used);
    main.Run(MenuCommand::ToolsClearHistory); // closed: cleared
    EXPECT_FALSE(main.History()[1].Used);
    // After the clear, PreviousHistoryText still reads the older copy.
    EXPECT_EQ(main.History().PreviousHistoryText(), "one\n");

    desktop.answers = {mrCancel, mrYes};
    main.Run(MenuCommand::ToolsClearClipboard);
    EXPECT_EQ(desktop.clipboard, "two");
    main.Run(MenuCommand::ToolsClearClipboard);
    EXPECT_EQ(desktop.clipboard, "");
}

TEST_F(ClipboardCommandsTest, UrlItemIsCopiedUntrimmedAndNotRecorded) {
    main.Run(MenuCommand::URLItem, " http://a.org ");
    EXPECT_EQ(desktop.clipboard, " http://a.org ");
    EXPECT_EQ(desktop.balloons.back().message, " http://a.org \nCopied to clipboard!");
    main.tmrClipTimer();
    // -1 means the history is still empty: the poll did not record the URL the command put there.
    EXPECT_EQ(main.History().HistoryIndex(), -1);
}

TEST_F(ClipboardCommandsTest, LaunchRefusesALocalFile) {
    main.Run(MenuCommand::URLLaunchItem, "file:///etc/passwd");
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_NE(desktop.warnings[0].message.find("Only web and ftp addresses"), std::string::npos);
}

TEST_F(ClipboardCommandsTest, ViewerPutsItsTrimmedTextOnlyOnOkAndYes) {
    desktop.clipboard = "start";
    // For each case the viewer's result and the answer to the question that follows; mrNone marks
    // a case where no question is expected, so no answer is queued.
    const struct {
        int result;
        int answer;
        const char *clipboard;
    } cases[] = {{mrCancel, mrNone, "start"},
                 {mrOK, mrNo, "start"},
                 {mrOK, mrCancel, "start"},
                 {mrOK, mrYes, "changed text"}};
    for (const auto &c : cases) {
        // One scripted user per run: it checks the viewer opens on the current clipboard, edits
        // the text and closes with the case's result.
        desktop.Users<Viewer>().push_back([&](Viewer &viewer) {
            EXPECT_EQ(viewer.text, "start");
            viewer.text = "\n  changed text \n\n";
            return c.result;
        });
        if (c.answer != mrNone)
            desktop.answers = {c.answer};
        main.Run(MenuCommand::ToolsViewer);
        EXPECT_EQ(desktop.clipboard, c.clipboard);
    }
}

// The first scripted manager closes with Cancel, the second adds the queued input and closes with
// OK; only the second run changes the list.
TEST_F(ClipboardCommandsTest, ListManagersChangeTheirListOnlyOnOk) {
    desktop.Users<ListManager>().push_back([](ListManager &manager) {
        EXPECT_EQ(manager.Caption(), "fernNest :: URL Manager");
        return int(mrCancel);
    });
    desktop.inputs = {"http://b.org"};
    desktop.Users<ListManager>().push_back([](ListManager &manager) {
        manager.Add();
        return int(mrOK);
    });
    main.Run(MenuCommand::URLManager);
    EXPECT_EQ(main.Lists().URLList, StringList {"http://a.org"});
    main.Run(MenuCommand::URLManager);
    EXPECT_EQ(main.Lists().URLList, (StringList {"http://a.org", "http://b.org"}));
}

} // namespace
} // namespace fern
