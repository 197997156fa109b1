/*
 * Tests the library-entry menu commands of TfrmMain: add from the clipboard, add a new entry,
 * edit, delete, copy to the clipboard, export, import, a full library and commands on free slots.
 * Each command runs through `main.Run` against a fake desktop, whose queues (editor handlers,
 * question answers, chosen files, text inputs) stand in for the user. `editor()` queues one
 * scripted editor that first copies what the dialog was opened with into `opened`, then applies
 * the test's input. Saves happen on another thread, so checks on the file poll it instead of
 * reading it once. A second fixture checks that opening the editor and pressing OK without a
 * change leaves untrimmed lines as they were.
 */
#include "app/tfrm_main.h"
#include "dialogs/entry_editor.h"
#include "fake_desktop.h"
#include "program_test.h"
#include "library/entry_table.h"
#include "library/ini_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace fern {
namespace {

using test::ReadWholeFile;
using test::ScopedEnv;
using test::TempDir;
using test::WriteWholeFile;

// Two entries: {A} "Alpha" (Type 1, category Work, tags X,Y, two lines, the second holding the tag
// #sig#) and {B} "Beta" with one line. The last two sections define the tag sig with the text
// Regards, which copy and export show in place of #sig#.
constexpr const char *kLibrary
    = "[Contents]\r\nCount=2\r\n1={A}\r\n2={B}\r\n"
      "[{A}]\r\nTitle=Alpha\r\nType=1\r\nCategory=Work\r\nTags=X,Y\r\nClipCount=2\r\n"
      "ClipLine0=first line\r\nClipLine1=secret #sig#\r\n"
      "[{B}]\r\nTitle=Beta\r\nClipCount=1\r\nClipLine0=beta text\r\n"
      "[MojoTags]\r\nCount=1\r\n1=sig\r\n[Mojo_sig]\r\nCount=1\r\n1=Regards\r\n";

// The user in the entry editor: types these fields and presses OK, or cancels.
struct EditorInput {
    // Each unset optional leaves the editor field as it was opened.
    std::optional<std::string> title;
    std::optional<std::string> text;
    std::optional<std::string> tags;
    std::optional<int> category;
    // The value the handler returns as the dialog's result; OK unless a test cancels.
    int result = mrOK;
};

class EntryCommandsTest : public test::ProgramTest {
protected:
    // Every test starts with auto-save on and notifications off, unless it calls `start` again
    // with other options.
    void SetUp() override { start("AutoSave=1\r\nNotify=0\r\n"); }
    void start(const std::string &options, const char *library = kLibrary) {
        // The two categories are appended after the options, so the editor lists Home at index 0
        // and Work at index 1; `.category = 1` therefore stores "Work".
        openLibrary(library, options + "[Categories]\r\nCount=2\r\n1=Home\r\n2=Work\r\n");
        // Loading may already show balloons or log calls; clearing them leaves each test only what
        // its own commands produced.
        desktop.balloons.clear();
        desktop.ClearLog();
    }
    // The next editor: records what it was opened with, then acts as the input says.
    void editor(EditorInput input) {
        // `input` is captured by value because the handler runs later, inside `main.Run`, after
        // this call has returned.
        desktop.Users<EntryEditor>().push_back([this, input](EntryEditor &shown) {
            // The fields are recorded before the input is applied, so `opened` shows what the
            // command proposed; its result is always mrNone.
            opened = {shown.title, shown.text, shown.Tags(), shown.CategoryIndex(), mrNone};
            if (input.title)
                shown.title = *input.title;
            if (input.text)
                shown.text = *input.text;
            if (input.tags)
                shown.SetTags(*input.tags);
            if (input.category)
                shown.SelectCategory(*input.category);
            // mrOK makes the command store the fields; mrCancel leaves the library as it was.
            return input.result;
        });
    }
    // Scans every slot up to kSlotCount and returns the first whose title matches, or nullptr when
    // none does.
    const ClipEntry *entryTitled(std::string_view title) const {
        for (int i = 0; i < EntryTable::kSlotCount; ++i) {
            if (main.Entries()[i].Title() == title)
                return &main.Entries()[i];
        }
        return nullptr;
    }
    int slotOf(std::string_view title) const {
        const ClipEntry *entry = entryTitled(title);
        // -1 when no entry has the title; the commands do nothing for -1, as the free-slot test
        // shows.
        return entry ? static_cast<int>(entry - &main.Entries()[0]) : -1;
    }
    std::string onDisk() const { return ReadWholeFile(libraryFile); }
    // Saves after a change run on a thread of their own.
    bool savedHolds(const std::string &part) const {
        return test::WaitForFile(libraryFile, [&](const std::string &text) {
            return text.find(part) != std::string::npos;
        });
    }

    // Filled by the most recent scripted editor; stays default-constructed if no editor was shown.
    EditorInput opened;
};

TEST_F(EntryCommandsTest, AddFromCurrentProposesTheClipboardAndAnnouncesTheProposal) {
    // 25 bytes or more are cut and marked; fewer are proposed whole.
    const struct {
        std::string clipboard;
        std::string proposed;
    } cases[] = {{std::string(24, 'a'), std::string(24, 'a')},
                 {std::string(25, 'b'), std::string(25, 'b') + "..."},
                 {"  padded\n\n", "  padded\n\n"}};
    for (const auto &c : cases) {
        desktop.clipboard = c.clipboard;
        // Cleared per case so that index 0 is this case's balloon.
        desktop.balloons.clear();
        // "Mine " plus the first three bytes gives each case its own title ("Mine aaa", "Mine
        // bbb", "Mine   p"), so `entryTitled` finds that case's entry.
        editor({.title = "Mine " + c.clipboard.substr(0, 3)});
        main.Run(MenuCommand::ContentsAddCurrent);
        EXPECT_EQ(opened.title, c.proposed);
        EXPECT_EQ(opened.text, c.clipboard);
        const ClipEntry *added = entryTitled("Mine " + c.clipboard.substr(0, 3));
        ASSERT_NE(added, nullptr);
        // An entry added from the clipboard gets Type 1, unlike a new blank entry, which keeps
        // Type 0.
        EXPECT_EQ(added->Type(), 1);
        // For "  padded\n\n" the stored text is "padded\n": blanks at both ends go and one line
        // break ends the last line.
        EXPECT_EQ(added->Clip().Text(), Trimmed(c.clipboard) + "\n"); // trimmed
        // 38 characters: a GUID of 36 characters inside braces.
        EXPECT_EQ(added->GUID().size(), 38u);
        ASSERT_EQ(desktop.balloons.size(), 1u);
        // The balloon repeats the proposed title, not the title the user typed.
        EXPECT_EQ(desktop.balloons[0].message, c.proposed + "\nItem Added!");
    }
    // Only the first case's title is awaited; the save runs after the change, on its own thread.
    EXPECT_TRUE(savedHolds("Title=Mine aaa")); // auto-saved
}

TEST_F(EntryCommandsTest, AddFromCurrentDoesNothingForABlankClipboardOrACancel) {
    // Whitespace only counts as blank, so no editor is opened.
    desktop.clipboard = " \r\n\t";
    main.Run(MenuCommand::ContentsAddCurrent);
    // Reading the clipboard may or may not be logged; nothing else may happen.
    EXPECT_TRUE(desktop.log.empty() || desktop.log == StringList {"ClipboardText"});

    desktop.clipboard = "text";
    editor({.title = "Cancelled", .result = mrCancel});
    main.Run(MenuCommand::ContentsAddCurrent);
    EXPECT_EQ(entryTitled("Cancelled"), nullptr);
    // The cancelled editor added nothing: still the two loaded entries.
    EXPECT_EQ(main.Entries().CountInUse(), 2);
}

TEST_F(EntryCommandsTest, AddFromCurrentTakesAnotherSlotWhenTheCatcherFilledItsOwn) {
    // While the editor is open, the poll catches a keyword into the free slot.
    start("AutoSave=1\r\nNotify=0\r\nSaveURLS=0\r\n[Keywords]\r\nCount=1\r\n1=invoice\r\n");
    desktop.clipboard = "note";
    // While the editor is open, the clipboard changes and the poll runs, so the catcher takes a
    // free slot before OK is pressed.
    desktop.Users<EntryEditor>().push_back([this](EntryEditor &shown) {
        desktop.clipboard = "invoice 7";
        main.tmrClipTimer();
        shown.title = "From editor";
        return int(mrOK);
    });
    main.Run(MenuCommand::ContentsAddCurrent);
    ASSERT_NE(entryTitled("From editor"), nullptr);
    EXPECT_EQ(main.Entries().CountInUse(), 4); // two loaded, the caught one, the added one
    // The added entry holds the clipboard text read before the editor opened, not the later
    // "invoice 7".
    EXPECT_EQ(entryTitled("From editor")->Clip().Text(), "note\n");
}

TEST_F(EntryCommandsTest, AddNewEntryTitledWithTheTimeKeepsTheFreeSlotsType) {
    // A fixed clock makes the proposed title, built from the current time plus " - Entry",
    // predictable.
    desktop.SetNow(2024, 3, 5, 9, 7, 3);
    // Blank lines around padded text, lowercase tags and category index 1 (Work).
    editor({.text = "\n  body  \n\n", .tags = "a,b", .category = 1});
    main.Run(MenuCommand::ContentsAddNewEntry);
    EXPECT_EQ(opened.title, "05/03/2024 09:07:03 - Entry");
    // A new entry opens with an empty text, whatever the clipboard holds.
    EXPECT_EQ(opened.text, "");
    const ClipEntry *added = entryTitled("05/03/2024 09:07:03 - Entry");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->Type(), 0);
    // "\n  body  \n\n" is trimmed to "body" and stored as one line.
    EXPECT_EQ(added->Clip().Text(), "body\n");
    // Tags are stored in upper case: "a,b" becomes "A,B".
    EXPECT_EQ(added->Tags(), "A,B");
    EXPECT_EQ(added->Category(), "Work");
    // No balloon for this command, unlike add-from-current under the same options.
    EXPECT_TRUE(desktop.balloons.empty());

    editor({.title = ""}); // OK needs a title; an empty one stores nothing
    main.Run(MenuCommand::ContentsAddNewEntry);
    // Two loaded entries plus the one added above; the empty title added nothing.
    EXPECT_EQ(main.Entries().CountInUse(), 3);
}

TEST_F(EntryCommandsTest, EditStoresTheFieldsAndSavesEvenAfterCancel) {
    const int slot = slotOf("Alpha");
    // Category -1 selects no category, which is stored as an empty string.
    editor({.title = "Alpha 2", .text = "one\n\ntwo\n\n", .category = -1});
    main.Run(MenuCommand::EditItem, slot);
    EXPECT_EQ(opened.title, "Alpha");
    EXPECT_EQ(opened.text, "first line\nsecret #sig#"); // no empty line after the last
    EXPECT_EQ(opened.tags, "X,Y");
    EXPECT_EQ(opened.category, 1); // "Work", found by name
    const ClipEntry &entry = main.Entries()[slot];
    EXPECT_EQ(entry.Title(), "Alpha 2");
    // Editing keeps the entry's GUID.
    EXPECT_EQ(entry.GUID(), "{A}");
    EXPECT_EQ(entry.Category(), "");
    // "one\n\ntwo\n\n" keeps its inner empty line; only the trailing empty lines go.
    EXPECT_EQ(entry.Clip().Text(), "one\n\ntwo\n");
    EXPECT_TRUE(savedHolds("Title=Alpha 2"));
    // Pending saves must be done before the file is overwritten below, or an earlier save could
    // write the title back in.
    ASSERT_TRUE(settle());

    // Cancelled: unchanged, and the library is saved all the same (with merging
    // off, over what another program left; merging would take its deletions in).
    const_cast<AppSettings &>(main.Settings()).MergeChanges = false;
    // An empty library on disk: "Title=Alpha 2" can only reappear through a new save caused by the
    // cancelled edit.
    WriteWholeFile(libraryFile, "[Contents]\r\nCount=0\r\n");
    editor({.title = "ignored", .result = mrCancel});
    main.Run(MenuCommand::EditItem, slot);
    // Cancel left the title from the first edit.
    EXPECT_EQ(main.Entries()[slot].Title(), "Alpha 2");
    EXPECT_TRUE(savedHolds("Title=Alpha 2"));
}

TEST_F(EntryCommandsTest, EditOfALongWrappedLineKeepsItOneLine) {
    // 5000 bytes with no line break.
    const std::string line(5000, 'w');
    editor({.text = line});
    main.Run(MenuCommand::EditItem, slotOf("Beta"));
    // A line too long for the text box is still stored as one line, not split where the box wraps
    // it.
    EXPECT_EQ(main.Entries()[slotOf("Beta")].Clip().size(), 1u);
}

TEST_F(EntryCommandsTest, DeleteAsksAndRemovesTheTextFromTheFile) {
    const int slot = slotOf("Alpha");
    // Both No and Cancel keep the entry.
    for (const int answer : {int(mrNo), int(mrCancel)}) {
        // One queued answer for the one confirmation question.
        desktop.answers = {answer};
        main.Run(MenuCommand::DeleteItem, slot);
        EXPECT_EQ(main.Entries()[slot].Title(), "Alpha");
    }
    // The first logged call is the confirmation, naming the entry's title.
    EXPECT_EQ(desktop.log.front(), "AskQuestion|Okay to delete (Alpha)?");

    desktop.answers = {mrYes};
    main.Run(MenuCommand::DeleteItem, slot);
    EXPECT_FALSE(main.Entries()[slot].InUse());
    // The freed slot is again the lowest free one.
    EXPECT_EQ(main.Entries().FindFreeSlot(), slot);
    // Waits for the save to drop the deleted entry's text from the file.
    EXPECT_TRUE(test::WaitForFile(libraryFile, [](const std::string &text) {
        return text.find("secret") == std::string::npos;
    }));
    const std::string file = onDisk();
    // The whole {A} section is gone, while Beta's text stays.
    EXPECT_EQ(file.find("{A}"), std::string::npos);
    EXPECT_NE(file.find("beta text"), std::string::npos);
}

TEST_F(EntryCommandsTest, CopyToPutsTheExpandedTrimmedTextThatThePollIgnores) {
    // "secret" is in Alpha's text, so the poll would catch the copied text if it did not ignore
    // it.
    start("AutoSave=1\r\nNotify=0\r\n[Keywords]\r\nCount=1\r\n1=secret\r\n");
    main.Run(MenuCommand::CopyToItem, slotOf("Alpha"));
    // "#sig#" is replaced by the tag's text "Regards", and no line break follows the last line.
    EXPECT_EQ(desktop.clipboard, "first line\nsecret Regards");
    ASSERT_EQ(desktop.balloons.size(), 1u);
    EXPECT_EQ(desktop.balloons[0].message, "Clipboard assigned to [Alpha]");
    // A poll tick right after the copy.
    main.tmrClipTimer();
    // -1 means the history has no entry.
    EXPECT_EQ(main.History().HistoryIndex(), -1); // not recorded
    EXPECT_EQ(main.Entries().CountInUse(), 2); // not caught
}

TEST_F(EntryCommandsTest, ExportWritesTheExpandedLinesAndRemembersTheFolder) {
    const std::string target = home.file("out/alpha");
    std::filesystem::create_directories(home.file("out"));
    // The save dialog's answer has no extension; the export adds ".txt".
    desktop.chosenFiles = {target};
    main.Run(MenuCommand::ExportToItem, slotOf("Alpha"));
    // The tag's own line break stays: every line ends with one.
    EXPECT_EQ(ReadWholeFile(target + ".txt"), "first line\nsecret Regards\n\n");
    // The last folder is the chosen file's folder, with a trailing slash.
    EXPECT_EQ(main.Settings().LastDir, home.file("out/"));
    ASSERT_EQ(desktop.balloons.size(), 1u);
    // The balloon names only the file, not its folder.
    EXPECT_EQ(desktop.balloons[0].message, "Entry [Alpha]\nExported to : \nalpha.txt");

    // A folder that cannot be written: a warning, no balloon.
    desktop.balloons.clear();
    // A folder that does not exist, so the file cannot be written.
    desktop.chosenFiles = {home.file("missing/folder/x.txt")};
    main.Run(MenuCommand::ExportToItem, slotOf("Alpha"));
    ASSERT_EQ(desktop.warnings.size(), 1u);
    // The warning names the path that failed.
    EXPECT_NE(desktop.warnings[0].message.find("missing/folder/x.txt"), std::string::npos);
    EXPECT_TRUE(desktop.balloons.empty());
}

TEST_F(EntryCommandsTest, ImportMakesAnEntryFromAFile) {
    const std::string file = home.file("notes.txt");
    WriteWholeFile(file, "\xEF\xBB\xBFline 1\r\nline 2\r\n");
    desktop.clipboard = "seen";
    // Import does nothing until the poll has seen a text, as the test below shows.
    main.tmrClipTimer(); // the poll has seen a text
    desktop.chosenFiles = {file};
    // The title prompt's answer; the log check below shows the prompt proposed the file's name.
    desktop.inputs = {"Notes"};
    // The editor is cancelled, yet the imported entry stays.
    editor({.result = mrCancel});
    main.Run(MenuCommand::ContentsImport);
    EXPECT_NE(std::find(desktop.log.begin(), desktop.log.end(),
                        "InputText|fernNest - Import Item|Entry Title:|notes.txt"),
              desktop.log.end());
    EXPECT_EQ(opened.title, "Notes");
    const ClipEntry *entry = entryTitled("Notes");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->Category(), "Import"); // the editor was cancelled
    // The CRLF line ends are stored as separate lines.
    EXPECT_EQ(entry->Clip().Text(), "line 1\nline 2\n");
    // LastDir becomes the imported file's folder.
    EXPECT_EQ(main.Settings().LastDir, home.path() + "/");
    EXPECT_TRUE(savedHolds("Title=Notes"));
}

TEST_F(EntryCommandsTest, ImportWithTheTitlePromptCancelledStillOffersTheEditor) {
    const std::string file = home.file("notes.txt");
    WriteWholeFile(file, "content");
    desktop.clipboard = "seen";
    main.tmrClipTimer();
    desktop.chosenFiles = {file};
    // The title prompt is cancelled.
    desktop.inputs = {std::nullopt};
    editor({.title = "Typed later", .text = " kept as typed \n"});
    main.Run(MenuCommand::ContentsImport);
    // With the prompt cancelled, the editor opens with an empty title and an empty text.
    EXPECT_EQ(opened.title, "");
    EXPECT_EQ(opened.text, "");
    const ClipEntry *entry = entryTitled("Typed later");
    ASSERT_NE(entry, nullptr);
    // Type 0 and a new 38-character GUID, as for an entry added blank.
    EXPECT_EQ(entry->Type(), 0);
    EXPECT_EQ(entry->GUID().size(), 38u);
    EXPECT_EQ(entry->Clip().Text(), " kept as typed \n"); // not trimmed
}

TEST_F(EntryCommandsTest, ImportRefusesWhatIsNoText) {
    desktop.clipboard = "seen";
    main.tmrClipTimer();
    const struct {
        std::string bytes;
        std::string reason;
    } cases[] = {{std::string("bin\0ary", 7), "not a text file"}, {"caf\xE9 latin-1", "not UTF-8"}};
    for (const auto &c : cases) {
        WriteWholeFile(home.file("bad.txt"), c.bytes);
        desktop.warnings.clear();
        desktop.chosenFiles = {home.file("bad.txt")};
        main.Run(MenuCommand::ContentsImport);
        // The reason is streamed into the failure message so a failing case is named.
        ASSERT_EQ(desktop.warnings.size(), 1u) << c.reason;
        EXPECT_NE(desktop.warnings[0].message.find(c.reason), std::string::npos);
    }
    desktop.warnings.clear();
    desktop.chosenFiles = {home.file("gone.txt")};
    main.Run(MenuCommand::ContentsImport);
    ASSERT_EQ(desktop.warnings.size(), 1u);
    // A missing file has its own fixed message.
    EXPECT_EQ(desktop.warnings[0].message, "gone.txt\n\rThat file Doesn't Exist!");
    // No case added an entry: still the two loaded.
    EXPECT_EQ(main.Entries().CountInUse(), 2);
}

TEST_F(EntryCommandsTest, ImportBeforeTheFirstClipboardTextDoesNothing) {
    // No poll tick has run yet, so not even the file dialog is shown.
    main.Run(MenuCommand::ContentsImport);
    EXPECT_TRUE(desktop.log.empty());
}

TEST_F(EntryCommandsTest, AddCommandsWarnWhenTheLibraryIsFull) {
    // Every slot up to kSlotCount gets a section with title "e", so no slot is free.
    std::string full = "[Contents]\r\nCount=100000\r\n";
    for (int i = 0; i < EntryTable::kSlotCount; ++i)
        full += std::to_string(i + 1) + "={G" + std::to_string(i) + "}\r\n";
    for (int i = 0; i < EntryTable::kSlotCount; ++i)
        full += "[{G" + std::to_string(i) + "}]\r\nTitle=e\r\n";
    start("AutoSave=1\r\n", full.c_str());
    desktop.clipboard = "text";
    // The poll sees a text so that import gets as far as looking for a free slot.
    main.tmrClipTimer();
    desktop.warnings.clear();
    main.Run(MenuCommand::ContentsAddCurrent);
    main.Run(MenuCommand::ContentsAddNewEntry);
    main.Run(MenuCommand::ContentsImport);
    // Each command warns once: add-from-current with its own message, the other two with a shared
    // one.
    ASSERT_EQ(desktop.warnings.size(), 3u);
    EXPECT_EQ(desktop.warnings[0].message, "Unable to add entry!\n\rNo Enties Available!");
    EXPECT_EQ(desktop.warnings[1].message, "Unable to add entry, no free entries available!");
    EXPECT_EQ(desktop.warnings[2].message, desktop.warnings[1].message);
}

TEST_F(EntryCommandsTest, CommandsOnAFreeSlotDoNothing) {
    // -1 and the two high numbers name no entry in the loaded library.
    for (const int slot : {-1, 99999, 100000}) {
        main.Run(MenuCommand::EditItem, slot);
        main.Run(MenuCommand::DeleteItem, slot);
        main.Run(MenuCommand::CopyToItem, slot);
        main.Run(MenuCommand::ExportToItem, slot);
        main.Run(MenuCommand::ExecuteItem, slot);
    }
    // No dialog or desktop call was made for any of them.
    EXPECT_TRUE(desktop.log.empty());
}

} // namespace
} // namespace fern

namespace fern {
namespace {

// Lines that trimming would change: blanks around them, empty lines at both ends.
constexpr const char *kUntrimmed
    = "[Contents]\r\nCount=1\r\n1={U}\r\n"
      "[{U}]\r\nTitle=Indented\r\nGUID={U}\r\nClipCount=5\r\nClipLine0=\r\n"
      "ClipLine1=    indented code\r\nClipLine2=\tand a tab\r\nClipLine3=last  \r\nClipLine4=\r\n";

// Opens its own library in the test, with no extra setup.
class EntryEditorRoundTripTest : public test::ProgramTest { };

TEST_F(EntryEditorRoundTripTest, OpeningAndOkWithoutAChangeLeavesTheLinesAsTheyWere) {
    openLibrary(kUntrimmed, "AutoSave=1\r\nNotify=0\r\n");
    // Five stored lines: empty, "    indented code", "\tand a tab", "last  ", empty.
    const StringList lines = main.Entries()[0].Clip().ToList();
    ASSERT_EQ(lines.size(), 5u);
    // Ten rounds show that OK without a change does not drift, such as losing an empty line each
    // time.
    for (int round = 0; round < 10; ++round) {
        desktop.Users<EntryEditor>().push_back([&](EntryEditor &editor) {
            // One line of the text box per line of the entry, and none after.
            EXPECT_EQ(editor.text, "\n    indented code\n\tand a tab\nlast  \n");
            // The text box shows one line more than it has line breaks.
            EXPECT_EQ(std::count(editor.text.begin(), editor.text.end(), '\n') + 1, 5);
            return int(mrOK);
        });
        // Slot 0 holds the single entry of this library.
        main.Run(MenuCommand::EditItem, 0);
        // The stored lines are unchanged after every round.
        EXPECT_EQ(main.Entries()[0].Clip().ToList(), lines) << "round " << round;
    }
    // A changed text is taken trimmed, as always.
    desktop.Users<EntryEditor>().push_back([](EntryEditor &editor) {
        // A changed text is trimmed as a whole: the empty first and last lines and the first
        // line's leading spaces go, while "\tand a tab", "last  " and "  more" keep their blanks.
        editor.text += "  more\n";
        return int(mrOK);
    });
    main.Run(MenuCommand::EditItem, 0);
    EXPECT_EQ(main.Entries()[0].Clip().ToList(),
              (StringList {"indented code", "\tand a tab", "last  ", "  more"}));
}

} // namespace
} // namespace fern
