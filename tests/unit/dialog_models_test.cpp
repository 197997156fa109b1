/*
 * Tests the dialog models (list manager, entry editor, viewer) against a FakeDesktop. The
 * FakeDesktop hands out queued inputs, answers, chosen files and folders in order, and records
 * each prompt as a "Kind|…" line in its log. Tests read the log, messages and warnings to check
 * prompt text and captions. Callbacks pushed onto Users<ListManager>() each play one shown list
 * dialog: they act on the model and return its modal result.
 */
#include "dialogs/entry_editor.h"
#include "dialogs/list_manager.h"
#include "dialogs/viewer.h"
#include "fake_desktop.h"
#include "library/ini_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

using test::ReadWholeFile;
using test::TempDir;
using test::WriteWholeFile;

class ListManagerTest : public testing::Test {
protected:
    // The caption given here is the second field of every InputText log line these tests compare.
    ListManager manager(StringList items) {
        return ListManager(desktop, "fernNest :: Test", items);
    }
    test::FakeDesktop desktop;
};

TEST_F(ListManagerTest, AddAndEditTakeNonEmptyAnswers) {
    ListManager list = manager({"a"});
    // Each Add takes one queued input. "a" is added at index 1 although it repeats an item. ""
    // returns -1. " " is kept untrimmed at index 2. The cancelled nullopt returns -1.
    desktop.inputs = {"a", "", " ", std::nullopt};
    EXPECT_EQ(list.Add(), 1); // a copy is added
    EXPECT_EQ(list.Add(), -1);
    EXPECT_EQ(list.Add(), 2); // blanks are an answer
    EXPECT_EQ(list.Add(), -1);
    EXPECT_EQ(list.Items(), (StringList {"a", "a", " "}));
    EXPECT_EQ(desktop.log[0], "InputText|fernNest :: Test|Enter item:|");

    // The three Edits take "b", "" and nullopt. Only "b" changes item 1. The four Add prompts fill
    // log[0..3], so log[4] is the first Edit, and it shows the current text as its default.
    desktop.inputs = {"b", "", std::nullopt};
    list.Edit(1);
    list.Edit(1);
    list.Edit(1);
    EXPECT_EQ(list.Items(), (StringList {"a", "b", " "}));
    EXPECT_EQ(desktop.log[4], "InputText|fernNest :: Test|Edit item:|a");
    list.Edit(-1); // no current item: no prompt
    // 4 Add prompts plus 3 Edit prompts make 7, so Edit(-1) logged nothing.
    EXPECT_EQ(desktop.log.size(), 7u);
}

TEST_F(ListManagerTest, DeleteAndClearOnlyOnYes) {
    ListManager list = manager({"a", "b", "c", "d"});
    // The answers are used in order. Cancel on the first delete keeps all four items. Yes on the
    // second removes indices 2 and 0, whatever order they are given in. No on the first Clear
    // keeps the items, and Yes on the second clears them.
    desktop.answers = {mrCancel, mrYes, mrNo, mrYes};
    list.DeleteSelected({0, 2});
    EXPECT_EQ(list.Items().size(), 4u);
    list.DeleteSelected({2, 0});
    EXPECT_EQ(list.Items(), (StringList {"b", "d"}));
    EXPECT_EQ(desktop.log[1], "AskQuestion|Are you sure you want to delete these 2 items?");
    list.Clear();
    EXPECT_EQ(list.Items().size(), 2u);
    list.Clear();
    EXPECT_TRUE(list.Items().empty());
    EXPECT_EQ(desktop.log[3], "AskQuestion|Are you sure you want to clear 2 items?");
}

TEST_F(ListManagerTest, RemoveDuplicatesKeepsTheFirstOfEach) {
    // Duplicates match without regard to case, and the first spelling ("Mail") is the one kept.
    ListManager list = manager({"Mail", "MAIL", "other", "mail"});
    desktop.answers = {mrYes};
    list.RemoveDuplicates();
    EXPECT_EQ(desktop.log[0], "AskQuestion|Okay to remove [2] items?");
    EXPECT_EQ(list.Items(), (StringList {"Mail", "other"}));
    list.RemoveDuplicates();
    // With nothing to remove, a message is shown instead of a question.
    EXPECT_EQ(desktop.messages, StringList {"No duplicates to remove!"});

    StringList many(1500, "same");
    ListManager big = manager(many);
    desktop.answers = {mrNo};
    big.RemoveDuplicates();
    // 1500 copies leave 1,499 to remove, and the count is shown with a thousands separator.
    // Answering No keeps every item.
    EXPECT_EQ(desktop.log.back(), "AskQuestion|Okay to remove [1,499] items?");
    EXPECT_EQ(big.Items().size(), 1500u);
}

TEST_F(ListManagerTest, SortedModeKeepsOrderAndStopsMoves) {
    ListManager list = manager({"b", "C", "a"});
    // The first item cannot move up and the last cannot move down: the index comes back unchanged.
    EXPECT_EQ(list.MoveUp(0), 0);
    EXPECT_EQ(list.MoveDown(2), 2);
    EXPECT_EQ(list.MoveDown(0), 1);
    EXPECT_EQ(list.Items(), (StringList {"C", "b", "a"}));
    EXPECT_EQ(list.MoveUp(2), 1);
    EXPECT_EQ(list.Items(), (StringList {"C", "a", "b"}));

    // No to the first Sort leaves the list unsorted. Yes to the second sorts it without regard to
    // case, so "C" comes last.
    desktop.answers = {mrNo, mrYes};
    list.Sort();
    EXPECT_FALSE(list.Sorted());
    list.Sort();
    EXPECT_EQ(list.Items(), (StringList {"a", "b", "C"}));
    // In sorted mode "B2" is inserted at its sorted place (index 2), and an edited item moves to
    // where its new text belongs.
    desktop.inputs = {"B2", "0"};
    EXPECT_EQ(list.Add(), 2);
    EXPECT_EQ(list.Edit(3), 0); // "C" becomes "0" and moves to the front
    EXPECT_EQ(list.Items(), (StringList {"0", "a", "b", "B2"}));
    // Once sorted, moves are refused and the index is returned as it was.
    EXPECT_EQ(list.MoveDown(0), 0);
    EXPECT_EQ(list.Items()[0], "0");
}

TEST_F(ListManagerTest, EditListReplacesTheListOnlyOnOk) {
    StringList list {"x"};
    // The first dialog returns Cancel, so the list is left as it was. The second adds "y" from the
    // queued input and returns OK, which replaces the caller's list.
    desktop.Users<ListManager>().push_back([](ListManager &m) {
        EXPECT_EQ(m.Caption(), "caption");
        return int(mrCancel);
    });
    desktop.inputs = {"y"};
    desktop.Users<ListManager>().push_back([](ListManager &m) {
        m.Add();
        return int(mrOK);
    });
    EditList(desktop, "caption", &list);
    EXPECT_EQ(list, StringList {"x"});
    EditList(desktop, "caption", &list);
    EXPECT_EQ(list, (StringList {"x", "y"}));
    EditList(desktop, "caption", nullptr); // shows nothing
    // The two callbacks are used up by the two calls that showed a dialog.
    EXPECT_TRUE(desktop.Users<ListManager>().empty());
}

class EntryEditorTest : public testing::Test {
protected:
    TempDir home;
    std::string config = home.file("fernNest.cfg");
    StringList categories {"Home", "Work"};
    test::FakeDesktop desktop;
};

TEST_F(EntryEditorTest, RefreshFollowsTheTitle) {
    EntryEditor editor(desktop, categories, config);
    const struct {
        const char *title;
        bool ok;
    } cases[] = {{"", false}, {" \t", false}, {"a", true}, {" a ", true}};
    for (const auto &c : cases) {
        editor.title = c.title;
        EXPECT_EQ(editor.OkEnabled(), c.ok) << c.title;
        EXPECT_EQ(editor.Caption(), std::string("fernNest :: Edit Entry - (") + c.title + ")");
    }
}

TEST_F(EntryEditorTest, TagsAndCategories) {
    EntryEditor editor(desktop, categories, config);
    // The ASCII letters come back upper-cased ("a,b-ä" gives "A,B-ä"), while "ä" is unchanged.
    editor.SetTags("a,b-ä");
    EXPECT_EQ(editor.Tags(), "A,B-ä");
    // The name is matched without regard to case, and the stored spelling is selected. An unknown
    // name gives index -1 and an empty selection.
    editor.SelectCategoryNamed("WORK");
    EXPECT_EQ(editor.SelectedCategory(), "Work");
    editor.SelectCategoryNamed("Play");
    EXPECT_EQ(editor.CategoryIndex(), -1);
    EXPECT_EQ(editor.SelectedCategory(), "");

    // The category manager changes the main list; the choices follow, none selected.
    editor.SelectCategory(0);
    desktop.inputs = {"Play"};
    desktop.Users<ListManager>().push_back([](ListManager &m) {
        EXPECT_EQ(m.Caption(), "fernNest :: Category Manager");
        m.Add();
        return int(mrOK);
    });
    // The Category Manager works on the shared categories list. Because it returns OK, "Play"
    // lands in that list.
    editor.btnCatEditClick();
    EXPECT_EQ(categories, (StringList {"Home", "Work", "Play"}));
    EXPECT_EQ(editor.CategoryChoices(), categories);
    EXPECT_EQ(editor.CategoryIndex(), -1);
}

TEST_F(EntryEditorTest, WordWrapIsKeptInTheConfiguration) {
    {
        // Word wrap starts on. FormClose writes the setting to the configuration, so a new editor
        // on the same file reads it as off.
        EntryEditor editor(desktop, categories, config);
        EXPECT_TRUE(editor.WordWrap());
        editor.SetWordWrap(false);
        editor.FormClose();
    }
    EntryEditor next(desktop, categories, config);
    EXPECT_FALSE(next.WordWrap());
    EXPECT_NE(ReadWholeFile(config).find("EntryWordWrap=0"), std::string::npos);
}

TEST_F(EntryEditorTest, TextToolsAndTheLinesReadBack) {
    EntryEditor editor(desktop, categories, config);
    // In the editor, closing this question (Cancel) counts as yes; only No returns false.
    desktop.answers = {mrNo, mrCancel};
    EXPECT_FALSE(editor.ToolButton1Click());
    EXPECT_TRUE(editor.ToolButton1Click()); // closed counts as yes

    // A folder without a trailing slash gets one, and one that already has it is kept as is. A
    // cancelled choice gives nullopt.
    desktop.chosenFolders = {home.path(), home.path() + "/", std::nullopt};
    EXPECT_EQ(editor.ToolButton8Click(), home.path() + "/");
    EXPECT_EQ(editor.ToolButton8Click(), home.path() + "/");
    EXPECT_EQ(editor.ToolButton8Click(), std::nullopt);

    WriteWholeFile(home.file("in.txt"), "one\r\ntwo");
    desktop.chosenFiles = {home.file("in.txt")};
    // CRLF line breaks in the file come back as plain "\n".
    EXPECT_EQ(editor.ToolButton2Click(), "one\ntwo");

    editor.text = "\n\n  a\n\nb  \n\n";
    EXPECT_EQ(editor.Lines().View().Text(), "\n\n  a\n\nb  \n\n");
    // Leading and trailing blank lines are dropped and each line's ends are trimmed. The inner
    // blank line and a final newline stay.
    EXPECT_EQ(editor.TrimmedLines().View().Text(), "a\n\nb\n");
}

TEST(ViewerModelTest, ClearLoadAndSave) {
    TempDir home;
    test::FakeDesktop desktop;
    Viewer viewer(desktop, "no break at the end\nsecond");
    // Unlike the entry editor, here Cancel returns false like No; only Yes returns true.
    desktop.answers = {mrNo, mrCancel, mrYes};
    EXPECT_FALSE(viewer.ToolButton1Click());
    EXPECT_FALSE(viewer.ToolButton1Click());
    EXPECT_TRUE(viewer.ToolButton1Click());

    desktop.chosenFiles = {home.file("saved")};
    // A name without an extension is saved with ".txt". The text is written as given, with no line
    // break added at the end.
    viewer.ToolButton4Click();
    EXPECT_EQ(ReadWholeFile(home.file("saved.txt")), "no break at the end\nsecond");

    desktop.chosenFiles = {home.file("saved.txt")};
    EXPECT_EQ(viewer.ToolButton2Click(), "no break at the end\nsecond");
    desktop.chosenFiles = {home.file("nowhere/x.txt")};
    // Saving into a folder that does not exist produces exactly one warning.
    viewer.ToolButton4Click();
    EXPECT_EQ(desktop.warnings.size(), 1u);
}

} // namespace
} // namespace fern
