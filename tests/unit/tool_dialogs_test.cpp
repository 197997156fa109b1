/*
 * Tests the tool dialogs reached from the main window (settings, tag editor, auto-change manager,
 * help and about), plus the autostart entry text and the settings editor's pages on their own. A
 * test queues a callback in Users<T>() that acts as the user on the dialog object, and its
 * returned result decides whether the window applies the edits. The fixture opens kLibrary with
 * AutoSave on. storedList reads a counted list from the library file on disk, so checks see what
 * was written rather than memory. Queued answers, inputs and chosen files are consumed in order by
 * the dialogs' questions.
 */
#include "app/autostart.h"
#include "dialogs/about.h"
#include "dialogs/auto_change_manager.h"
#include "dialogs/list_manager.h"
#include "dialogs/mojo_tag_editor.h"
#include "dialogs/settings_editor.h"
#include "library/entry_table.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "program_test.h"
#include "util/paths.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

using test::ReadWholeFile;
using test::WriteWholeFile;

// The break placed between the lines of a multi-line box; text is split on it into lines when
// stored.
const std::string kBreak(kLineBreak);

// One entry, three auto-change lines and two tags with one and two lines. The second auto-change
// line has no "|" and is dropped when rows are loaded.
constexpr const char *kLibrary
    = "[Contents]\r\nCount=1\r\n1={A}\r\n"
      "[{A}]\r\nTitle=Alpha\r\nClipCount=1\r\nClipLine0=Hello\r\n"
      "[AutoChange]\r\nCount=3\r\n1=teh|the|||\r\n2=no rule here\r\n3=b|B|||\r\n"
      "[MojoTags]\r\nCount=2\r\n1=sig\r\n2=addr\r\n"
      "[Mojo_sig]\r\nCount=1\r\n1=Regards\r\n[Mojo_addr]\r\nCount=2\r\n1=Street 1\r\n2=Town\r\n";

class ToolDialogsTest : public test::ProgramTest {
protected:
    // Every test starts with kLibrary open and AutoSave=1 in the options.
    void SetUp() override { openLibrary(kLibrary, "AutoSave=1\r\n"); }
    StringList storedList(const std::string &section) const {
        const IniStore store(libraryFile);
        StringList list;
        ReadCountedList(store, section, list, "");
        return list;
    }
};

// --- Settings ---------------------------------------------------------------

TEST_F(ToolDialogsTest, SettingsShowsTheOptionsAndWritesThemOnOkInTheFileOrder) {
    // A fresh configuration file, so every key and list is written anew, in order.
    std::filesystem::remove(home.file("config/Fern/fernNest.cfg"));
    // The editor receives LastDir with a trailing separator and the interval in minutes (5 by
    // default). Returning OK makes the window apply the edits and write the configuration.
    desktop.Users<SettingsEditor>().push_back([](SettingsEditor &editor) {
        EXPECT_EQ(editor.options.LastDir.back(), PathSeparator);
        EXPECT_EQ(editor.autoSaveMinutes, 5);
        editor.options.LastDir = "/data/clips";
        editor.options.Notify = false;
        editor.options.AutoChange = true;
        editor.options.Field_Tag = false;
        editor.options.KeepHistory = true;
        editor.options.PickerShortcut = "Ctrl+Alt+V";
        editor.options.Terminals = "kitty";
        editor.options.MergeChanges = false;
        editor.autoSaveMinutes = 60;
        editor.categories = {"Work", "Home"};
        editor.recentFiles = {"/a.fernNest"};
        return mrOK;
    });
    main.Run(MenuCommand::SettingsDialog);
    // Sixty minutes times 60000 ms gives 3600000.
    EXPECT_EQ(main.Settings().AutoSaveInterval, 3600000);
    EXPECT_EQ(main.Lists().Categories, (StringList {"Work", "Home"}));
    // Keys appear in a fixed order and LastDir gains its separator. Each list follows as a counted
    // section, with a blank line before it.
    const std::string expected = "[Options]\r\n"
                                 "LastDir=/data/clips/\r\n"
                                 "LastFile="
        + libraryFile
        + "\r\n"
          "AutoSave=1\r\n"
          "AutoSaveInt=60\r\n"
          "Notify=0\r\n"
          "ShowNotifiers=1\r\n"
          "SaveURLS=1\r\n"
          "Catcher=1\r\n"
          "CatcherCaseSensitive=0\r\n"
          "AutoChange=1\r\n"
          "AutoChangeCaseSensitive=1\r\n"
          "AutoChangeMacro=0\r\n"
          "LastSearch=\r\n"
          "SearchCaseSensitive=1\r\n"
          "Field_Title=1\r\n"
          "Field_Tag=0\r\n"
          "Field_Content=1\r\n"
          "MojoWidth=225\r\nKeepHistory=1\r\nPickerShortcut=Ctrl+Alt+V\r\n"
          "Terminals=kitty\r\nMergeChanges=0\r\n"
          "\r\n[URLList]\r\nCount=0\r\n"
          "\r\n[Keywords]\r\nCount=0\r\n"
          "\r\n[Categories]\r\nCount=2\r\n1=Work\r\n2=Home\r\n"
          "\r\n[MRU]\r\nCount=1\r\n1=/a.fernNest\r\n\r\n";
    EXPECT_EQ(ReadWholeFile(home.file("config/Fern/fernNest.cfg")), expected);
}

// Cancel discards the editor's own edits, so categories, Catcher and the 300000 ms interval stay.
// The keyword manager opened from the tools page applied its OK at once, so "urgent" is in memory
// while the configuration file is unchanged.
TEST_F(ToolDialogsTest, SettingsCancelKeepsEverythingButWhatTheToolsPageChanged) {
    const std::string before = ReadWholeFile(home.file("config/Fern/fernNest.cfg"));
    desktop.inputs.push_back("urgent");
    desktop.Users<ListManager>().push_back([](ListManager &manager) {
        manager.Add();
        return mrOK;
    });
    desktop.Users<SettingsEditor>().push_back([](SettingsEditor &editor) {
        editor.categories.push_back("Never");
        editor.options.Catcher = false;
        editor.autoSaveMinutes = 1;
        editor.BitBtn1Click(); // the keyword manager
        return mrCancel;
    });
    main.Run(MenuCommand::SettingsDialog);
    EXPECT_TRUE(main.Lists().Categories.empty());
    EXPECT_TRUE(main.Settings().Catcher);
    EXPECT_EQ(main.Settings().AutoSaveInterval, 300000);
    EXPECT_EQ(main.Lists().Keywords, (StringList {"urgent"}));
    EXPECT_EQ(ReadWholeFile(home.file("config/Fern/fernNest.cfg")), before);
}

TEST_F(ToolDialogsTest, SettingsIntervalIsKeptWithinTheBoxRange) {
    const struct {
        const char *stored;
        int shown;
    } cases[] = {{"0", 1}, {"60", 60}, {"2000000000", 60}, {"-5", 1}, {"7", 7}};
    for (const auto &c : cases) {
        // Each case rewrites the configuration and calls FormCreate again so the new value is
        // read.
        writeConfiguration(std::string("[Options]\r\nAutoSaveInt=") + c.stored + "\r\n");
        main.FormCreate({});
        desktop.Users<SettingsEditor>().push_back([&c](SettingsEditor &editor) {
            EXPECT_EQ(editor.autoSaveMinutes, c.shown) << c.stored;
            return mrOK;
        });
        main.Run(MenuCommand::SettingsDialog);
        EXPECT_EQ(main.Settings().AutoSaveInterval, c.shown * 60000) << c.stored;
        const IniStore config(home.file("config/Fern/fernNest.cfg"));
        EXPECT_EQ(config.ReadInteger("Options", "AutoSaveInt", -1), c.shown) << c.stored;
    }
}

// No entry exists at first, so the editor first shows false. OK with true creates the entry file
// and OK with false removes it, while Cancel with true leaves none.
TEST_F(ToolDialogsTest, SettingsTurnsAutostartOnAndOff) {
    const std::string entry = home.file("config/autostart/fernNest.desktop");
    for (const bool on : {true, false}) {
        desktop.Users<SettingsEditor>().push_back([on](SettingsEditor &editor) {
            EXPECT_EQ(editor.autostart, !on);
            editor.autostart = on;
            return mrOK;
        });
        main.Run(MenuCommand::SettingsDialog);
        EXPECT_EQ(test::PathExists(entry), on);
    }
    // Cancel leaves it as it is.
    desktop.Users<SettingsEditor>().push_back([](SettingsEditor &editor) {
        editor.autostart = true;
        return mrCancel;
    });
    main.Run(MenuCommand::SettingsDialog);
    EXPECT_FALSE(test::PathExists(entry));
}

TEST(AutostartTest, EntryStartsTheProgramByItsPath) {
    const struct {
        const char *path;
        const char *exec;
    } cases[] = {{"/usr/bin/fernNest", "Exec=/usr/bin/fernNest\n"},
                 {"/opt/my apps/fernNest", "Exec=\"/opt/my apps/fernNest\"\n"},
                 {"/opt/$x\"y/fernNest", "Exec=\"/opt/\\$x\\\"y/fernNest\"\n"}};
    for (const auto &c : cases)
        EXPECT_NE(AutostartEntry(c.path).find(c.exec), std::string::npos) << c.path;
}

TEST(SettingsEditorTest, CategoryPage) {
    test::FakeDesktop desktop;
    AppSettings settings;
    SettingsEditor editor(desktop, settings, {"Work", "Home"}, {}, {});

    editor.categoryText = "WORK";
    // The list is {Work, Home}, and the next add keeps the surrounding spaces, giving {Work, Home,
    // " Misc "}.
    editor.btnCatAddClick(); // known in another case: nothing added, box cleared
    EXPECT_EQ(editor.categories, (StringList {"Work", "Home"}));
    EXPECT_TRUE(editor.categoryText.empty());
    editor.categoryText = " Misc ";
    editor.btnCatAddClick();
    EXPECT_EQ(editor.categories.back(), " Misc ");

    editor.categoryText = "Office";
    editor.btnCatSaveClick(-1); // nothing selected: nothing changes
    EXPECT_EQ(editor.categoryText, "Office");
    editor.btnCatSaveClick(0);
    EXPECT_EQ(editor.categories[0], "Office");
    EXPECT_TRUE(editor.categoryText.empty());
    editor.btnCatSaveClick(1); // an empty box changes nothing
    EXPECT_EQ(editor.categories[1], "Home");
    editor.btnCatEditClick(1);
    EXPECT_EQ(editor.categoryText, "Home");

    // Delete of an empty selection is still asked (zero items) and answered Yes. The No then keeps
    // both, and the Cancel removes indices 0 and 2, Office and " Misc ", leaving {Home}.
    desktop.answers = {mrYes, mrNo, mrCancel};
    editor.btnCatDeleteClick({});
    editor.btnCatDeleteClick({0, 2});
    editor.btnCatDeleteClick({0, 2}); // the close box counts as yes
    EXPECT_EQ(editor.categories, (StringList {"Home"}));
    desktop.answers = {mrYes};
    editor.btnCatClearClick();
    EXPECT_TRUE(editor.categories.empty());
    const std::vector<std::string> asked(desktop.log.begin(), desktop.log.end());
    auto askedAbout = [&asked](const std::string &question) {
        return std::find(asked.begin(), asked.end(), "AskQuestion|" + question) != asked.end();
    };
    EXPECT_TRUE(askedAbout("Okay to delete [0] items?"));
    EXPECT_TRUE(askedAbout("Okay to delete [2] items?"));
    EXPECT_TRUE(askedAbout("Okay to clear [1] items?"));
}

// The list starts as {gone1, kept, gone2}, and Add puts the chosen file at the front, giving four
// entries.
TEST(SettingsEditorTest, RecentFilesPage) {
    test::TempDir dir;
    const std::string kept = dir.file("kept.fernNest");
    WriteWholeFile(kept, "");
    test::FakeDesktop desktop;
    AppSettings settings;
    SettingsEditor editor(desktop, settings, {}, {dir.file("gone1"), kept, dir.file("gone2")}, {});

    desktop.chosenFiles.push_back(kept);
    editor.btnMRUAddClick(); // first, without a duplicate test
    EXPECT_EQ(editor.recentFiles.size(), 4u);
    EXPECT_EQ(editor.recentFiles[0], kept);

    desktop.answers = {mrYes};
    // Checking with Yes removes the two paths that do not exist, keeps both copies of the kept
    // file and reports the count.
    editor.btnMRUCheckClick();
    EXPECT_EQ(editor.recentFiles, (StringList {kept, kept}));
    EXPECT_EQ(desktop.messages, (std::vector<std::string> {"2 - items removed!"}));
    desktop.answers = {mrYes};
    editor.btnMRUCheckClick(); // nothing missing: no message
    EXPECT_EQ(desktop.messages.size(), 1u);

    desktop.answers = {mrYes};
    editor.btnMRUDeleteClick({1});
    EXPECT_EQ(editor.recentFiles, (StringList {kept}));
    // The first clear is answered No and keeps the list; the second is answered Yes and empties
    // it.
    desktop.answers = {mrNo, mrYes};
    editor.btnMRUClearClick();
    EXPECT_EQ(editor.recentFiles.size(), 1u);
    editor.btnMRUClearClick();
    EXPECT_TRUE(editor.recentFiles.empty());
}

// The editor adds a separator to a folder that lacks one, and ApplyTo keeps it. An empty folder
// stays empty instead of becoming a lone separator.
TEST(SettingsEditorTest, FolderKeepsItsTrailingSeparator) {
    test::FakeDesktop desktop;
    AppSettings settings;
    settings.LastDir = "/home/me";
    SettingsEditor editor(desktop, settings, {}, {}, {});
    EXPECT_EQ(editor.options.LastDir, std::string("/home/me") + PathSeparator);
    StringList categories;
    editor.ApplyTo(settings, categories);
    EXPECT_EQ(settings.LastDir, std::string("/home/me") + PathSeparator);
    editor.options.LastDir.clear();
    editor.ApplyTo(settings, categories);
    EXPECT_EQ(settings.LastDir, "");
    // The first choice returns a folder, which gains a separator; the second is cancelled
    // (nullopt) and leaves the folder as it was.
    desktop.chosenFolders = {std::string("/data/chosen"), std::nullopt};
    editor.btnDefaultDirClick();
    EXPECT_EQ(editor.options.LastDir, std::string("/data/chosen") + PathSeparator);
    editor.btnDefaultDirClick(); // cancelled: unchanged
    EXPECT_EQ(editor.options.LastDir, std::string("/data/chosen") + PathSeparator);
}

// --- Mojo tag editor --------------------------------------------------------

class MojoEditorTest : public ToolDialogsTest {
protected:
    // Runs the editor with the user's steps, closing it with the result.
    void runEditor(std::function<void(MojoTagEditor &)> steps, int result = mrOK) {
        // Queues the steps as the dialog's user, to be closed with `result`, then opens the editor
        // through the menu command.
        desktop.Users<MojoTagEditor>().push_back(test::UserActs(steps, result));
        main.Run(MenuCommand::ToolsMojo);
    }
};

// Selecting another tag first stores the text of the tag being edited, split on kBreak into lines.
// Text typed into the last tag before OK is not stored, so addr keeps its two lines.
TEST_F(MojoEditorTest, SwitchingStoresTheEditedTagFirst) {
    runEditor([](MojoTagEditor &editor) {
        EXPECT_EQ(editor.Names(), (StringList {"sig", "addr"}));
        editor.lbTagsClick(0);
        EXPECT_EQ(editor.text, "Regards");
        editor.text = std::string("Best") + kBreak + "Me";
        editor.lbTagsClick(1);
        EXPECT_EQ(editor.text, std::string("Street 1") + kBreak + "Town");
        editor.text = "typed, never saved";
    });
    EXPECT_EQ(storedList("Mojo_sig"), (StringList {"Best", "Me"}));
    EXPECT_EQ(storedList("Mojo_addr"), (StringList {"Street 1", "Town"}));
    // The entries in the file are untouched, and the expander sees the new text.
    EXPECT_NE(ReadWholeFile(libraryFile).find("ClipLine0=Hello"), std::string::npos);
}

TEST_F(MojoEditorTest, NewTagsAreCheckedAndStored) {
    // Consumed in order by the new-tag button: "SIG" matches "sig" ignoring case and is refused
    // silently. "bad]name" is refused with a warning. "new one" is added at index 2 and becomes
    // the edited tag with empty text. The empty answer cancels and returns the current index.
    desktop.inputs
        = {std::string("SIG"), std::string("bad]name"), std::string("new one"), std::string("")};
    runEditor([](MojoTagEditor &editor) {
        EXPECT_EQ(editor.ToolButton1Click(-1), -1); // another case of "sig": silently refused
        EXPECT_EQ(editor.ToolButton1Click(-1), -1); // "]" cannot be stored
        EXPECT_EQ(editor.ToolButton1Click(-1), 2);
        EXPECT_EQ(editor.EditedTag(), 2);
        EXPECT_EQ(editor.text, "");
        EXPECT_EQ(editor.ToolButton1Click(2), 2); // an empty answer is a cancel
        editor.text = std::string(5000, 'x'); // a long line stays one line
        editor.ToolButton2Click(2);
    });
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_NE(desktop.warnings[0].message.find("bad]name"), std::string::npos);
    EXPECT_EQ(storedList("MojoTags"), (StringList {"sig", "addr", "new one"}));
    EXPECT_EQ(storedList("Mojo_new one"), (StringList {std::string(5000, 'x')}));
}

// Deleting tag 0 after confirming removes it and its section and leaves no tag edited. The typed
// text is therefore not saved into addr, which moves to index 0. OK stores the width into
// MojoWidth; Cancel does not.
TEST_F(MojoEditorTest, DeleteLeavesNoTagEditedAndOkKeepsTheWidth) {
    desktop.answers = {mrYes};
    runEditor(
        [](MojoTagEditor &editor) {
            editor.lbTagsClick(0);
            editor.text = "not to be saved into addr";
            EXPECT_EQ(editor.ToolButton5Click(0), -1);
            EXPECT_EQ(editor.EditedTag(), -1);
            EXPECT_EQ(editor.lbTagsClick(0), 0);
            EXPECT_EQ(editor.text, std::string("Street 1") + kBreak + "Town");
            editor.width = 300;
        },
        mrOK);
    EXPECT_EQ(storedList("MojoTags"), (StringList {"addr"}));
    EXPECT_EQ(storedList("Mojo_sig"), StringList {});
    EXPECT_FALSE(IniStore(libraryFile).SectionExists("Mojo_sig"));
    EXPECT_EQ(main.Settings().MojoWidth, 300);
    runEditor([](MojoTagEditor &editor) { editor.width = 100; }, mrCancel);
    EXPECT_EQ(main.Settings().MojoWidth, 300);
}

// The file on disk gains another entry section after the library was loaded. Storing a tag writes
// into the current file, so that section survives.
TEST_F(MojoEditorTest, WritesKeepEntriesChangedSinceTheLastSave) {
    // An entry another program wrote to the file after it was loaded stays.
    WriteWholeFile(libraryFile,
                   std::string(kLibrary)
                       + "[{Z}]\r\nTitle=Outside\r\nClipCount=1\r\nClipLine0=z\r\n");
    runEditor([](MojoTagEditor &editor) {
        editor.lbTagsClick(0);
        editor.text = "Cheers";
        editor.ToolButton2Click(0);
    });
    const std::string file = ReadWholeFile(libraryFile);
    EXPECT_NE(file.find("Title=Outside"), std::string::npos);
    EXPECT_EQ(storedList("Mojo_sig"), (StringList {"Cheers"}));
}

TEST_F(MojoEditorTest, WithoutALibraryFileNothingIsStored) {
    // After FileNew with Save As cancelled there is no library file: the editor shows no tags, and
    // nothing is written, so the old file stays byte-equal.
    desktop.chosenFiles.push_back(std::nullopt); // New, its Save As cancelled
    main.Run(MenuCommand::FileNew);
    desktop.inputs = {std::string("tag")};
    const std::string before = ReadWholeFile(libraryFile);
    runEditor([](MojoTagEditor &editor) {
        EXPECT_TRUE(editor.Names().empty());
        editor.ToolButton1Click(-1);
        editor.text = "text";
        editor.ToolButton2Click(0);
    });
    EXPECT_EQ(ReadWholeFile(libraryFile), before);
}

// --- Auto change manager ----------------------------------------------------

class AutoChangeManagerTest : public ToolDialogsTest {
protected:
    // Same pattern as runEditor, for the auto-change manager.
    void runManager(std::function<void(AutoChangeManager &)> steps, int result = mrOK) {
        desktop.Users<AutoChangeManager>().push_back(test::UserActs(steps, result));
        main.Run(MenuCommand::ToolsAutoChange);
    }
};

TEST_F(AutoChangeManagerTest, RowsComeFromTheStoredRulesAndGoBackOnOk) {
    runManager([](AutoChangeManager &manager) {
        ASSERT_EQ(manager.rows.size(), 2u); // the line without "|" is dropped
        EXPECT_EQ(manager.rows[0].find, "teh");
        // Whitespace-only text is refused and kept in the box. "  a  " is accepted with its spaces
        // and both boxes clear.
        manager.from = "   ";
        manager.to = "x";
        EXPECT_FALSE(manager.btnAddClick());
        EXPECT_EQ(manager.from, "   ");
        manager.from = "  a  ";
        EXPECT_TRUE(manager.btnAddClick());
        EXPECT_TRUE(manager.from.empty() && manager.to.empty());
        // Only Save makes a rule with an empty replacement.
        manager.from = "drop";
        EXPECT_FALSE(manager.btnSaveClick(-1));
        EXPECT_EQ(manager.from, "drop");
        EXPECT_TRUE(manager.btnSaveClick(1));
    });
    // Each rule is stored as find, "|", replacement and "|||", so an empty replacement gives four
    // bars in a row.
    EXPECT_EQ(storedList("AutoChange"), (StringList {"teh|the|||", "drop||||", "  a  |x|||"}));
    EXPECT_NE(ReadWholeFile(libraryFile).find("ClipLine0=Hello"), std::string::npos);
    // Saved rules reload as they were made.
    runManager(
        [](AutoChangeManager &manager) {
            ASSERT_EQ(manager.rows.size(), 3u);
            EXPECT_EQ(manager.rows[1].replacement, "");
            EXPECT_EQ(manager.rows[2].find, "  a  ");
        },
        mrCancel);
}

TEST_F(AutoChangeManagerTest, SortOrderIsTheOrderStored) {
    runManager([](AutoChangeManager &manager) {
        manager.from = "Apple";
        manager.to = "z";
        manager.btnAddClick();
        // Sorting by the find text ascending gives Apple, b, teh. A row added afterwards goes to
        // the end, and OK stores this order.
        manager.Sort(AutoChangeManager::ChangeFrom, true);
        manager.from = "0 last";
        manager.to = "added after sorting";
        manager.btnAddClick();
    });
    EXPECT_EQ(storedList("AutoChange"),
              (StringList {"Apple|z|||", "b|B|||", "teh|the|||", "0 last|added after sorting|||"}));
    runManager(
        [](AutoChangeManager &manager) { manager.Sort(AutoChangeManager::ChangeTo, false); });
    EXPECT_EQ(storedList("AutoChange").front(), "Apple|z|||");
}

TEST_F(AutoChangeManagerTest, DeleteClearAndCancel) {
    const std::string before = ReadWholeFile(libraryFile);
    // Consumed in order: No to deleting two rows, Yes to deleting row 1, and Cancel (the close
    // box) for clear. Closing with Cancel leaves the file byte-equal.
    desktop.answers = {mrNo, mrYes, mrCancel};
    runManager(
        [](AutoChangeManager &manager) {
            manager.btnDeleteClick({0, 1});
            EXPECT_EQ(manager.rows.size(), 2u);
            manager.btnDeleteClick({1});
            EXPECT_EQ(manager.rows.size(), 1u);
            manager.btnClearClick(); // the close box counts as yes
            EXPECT_TRUE(manager.rows.empty());
        },
        mrCancel);
    EXPECT_EQ(ReadWholeFile(libraryFile), before);
    EXPECT_EQ(desktop.warnings.size(), 0u);
}

TEST(AutoChangeRuleTest, TextsTheStoredFormCannotHoldAreRefused) {
    test::FakeDesktop desktop;
    AutoChangeManager manager(desktop, {});
    const struct {
        const char *from;
        const char *to;
    } refused[] = {{"a|b", "c"}, {"a", "b|c"}, {"a\nb", "c"}, {"a", "b\r"}};
    for (const auto &c : refused) {
        manager.from = c.from;
        manager.to = c.to;
        EXPECT_FALSE(manager.btnAddClick()) << c.from << " " << c.to;
        EXPECT_EQ(manager.from, c.from);
    }
    EXPECT_TRUE(manager.rows.empty());
    EXPECT_EQ(desktop.warnings.size(), 4u);
}

} // namespace
} // namespace fern

namespace fern {
namespace {

// --- Help and About ---------------------------------------------------------

class HelpAboutCommandsTest : public test::ProgramTest { };

TEST_F(HelpAboutCommandsTest, HelpThatIsNotInstalledIsSaidSo) {
    openLibrary(kLibrary, "");
    // Nothing installed beside the test program or in the data folder.
    main.Run(MenuCommand::HelpContents);
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_EQ(desktop.warnings[0].message, "Help File Not Found, Check Installation!");
}

TEST_F(HelpAboutCommandsTest, AboutTakesTheUpdateSettingsOfTheConfiguration) {
    // The descriptor address is built as an https address on UpdateHost, and the feedback address
    // starts with mailto and FeedbackEMail. The caption ends with FileVersion().
    openLibrary(kLibrary,
                "UpdateHost=updates.example.org\r\nFeedbackEMail=team@example.org\r\n");
    bool shown = false;
    desktop.Users<About>().push_back([&shown](About &about) {
        shown = true;
        EXPECT_EQ(about.Caption(), "About fernNest " + FileVersion());
        EXPECT_EQ(about.DescriptorAddress(),
                  "https://updates.example.org/files/fernNest.orreryUDF");
        EXPECT_EQ(about.FeedbackAddress("s", "m").substr(0, 23), "mailto:team@example.org");
        return int(mrOK);
    });
    main.Run(MenuCommand::HelpAbout);
    EXPECT_TRUE(shown);
    EXPECT_TRUE(desktop.warnings.empty());
}

} // namespace
} // namespace fern
