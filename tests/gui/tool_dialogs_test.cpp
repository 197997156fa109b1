// The search, settings, Mojo tag and auto change dialogs under the offscreen
// platform, each over its core model.

#include "dialogs/auto_change_manager.h"
#include "dialogs/mojo_tag_editor.h"
#include "dialogs/search_results.h"
#include "dialogs/settings_editor.h"
#include "fake_desktop.h"
#include "gui_support.h"
#include "library/entry_search.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "shell/dialogs/auto_change_dialog.h"
#include "shell/dialogs/mojo_dialog.h"
#include "shell/dialogs/search_dialogs.h"
#include "shell/dialogs/settings_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QAbstractItemModelTester>
#include <QtTest>

#include <functional>

using namespace fern;

namespace {

using test::button;
using test::runWith;
using test::toolAction;

// Clicks the centre of the row on the viewport, as a user would, so the list's own click handling
// runs. The list must be shown for the rectangle to be meaningful.
void clickItem(QListWidget *list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

} // namespace

class ToolDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void searchQueryWritesBackOnlyOnOk();
    void searchResultsListManyRowsSortedByIdAsText();
    void searchResultsModelKeepsTheItemModelRules();
    void settingsPagesFollowTheTreeAndBindTheirControls();
    void mojoEditorSwitchesThroughItsModel();
    void autoChangeManagerAddsSelectsAndSorts();

private:
    // A fresh temporary folder for the files this test writes. QTemporaryDir removes it when the
    // test object is destroyed.
    QTemporaryDir m_home;
};

// The dialog edits a copy of the query and writes it back only on OK. Rejecting after typing
// leaves "old" in place.
void ToolDialogsTest::searchQueryWritesBackOnlyOnOk() {
    // Fields in order: the term, then four flags, all true.
    SearchQuery query {"old", true, true, true, true};
    {
        TfrmDLGDoSearch dialog(query);
        QCOMPARE(dialog.findChild<QLineEdit *>("txtSearch")->placeholderText(),
                 QString("Enter Term to Search For..."));
        const int result = runWith(dialog, [&dialog] {
            dialog.findChild<QLineEdit *>("txtSearch")->setText("typed");
            dialog.reject();
        });
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(query.term, std::string("old"));
    }
    TfrmDLGDoSearch dialog(query);
    runWith(dialog, [&dialog] {
        dialog.findChild<QLineEdit *>("txtSearch")->setText("  new ");
        dialog.findChild<QCheckBox *>("chkCaseSensitive")->setChecked(false);
        // The list items follow title, tags, content in order, so unchecking item 1 clears only
        // tags, as the last check shows.
        dialog.findChild<QListWidget *>("lbToSearch")->item(1)->setCheckState(Qt::Unchecked);
        button(dialog, QDialogButtonBox::Ok)->click();
    });
    QCOMPARE(query.term, std::string("  new "));
    QVERIFY(!query.caseSensitive);
    QVERIFY(query.title && !query.tags && query.content);
}

// 100000 rows sorted on the id as text, not as a number, so row 2 shows "10" (order "0", "1",
// "10", "100", …). Titles run in the opposite direction so that sorting by title reorders the
// rows.
void ToolDialogsTest::searchResultsListManyRowsSortedByIdAsText() {
    std::vector<SearchResults::Row> rows;
    for (int slot = 0; slot < 100000; ++slot)
        rows.push_back(
            {slot, std::to_string(slot), "title " + std::to_string(99999 - slot), "", ""});
    std::vector<int> copied;
    SearchResults results("fernNest :: [100,000] Search Results", std::move(rows),
                          [&copied](int slot, const std::string &) { copied.push_back(slot); }, {});
    TfrmDLGSearchResults dialog(results);
    QCOMPARE(dialog.windowTitle(), QString("fernNest :: [100,000] Search Results"));
    auto *list = dialog.findChild<QTableView *>("lvSearch");
    QCOMPARE(list->model()->rowCount(), 100000);
    QCOMPARE(list->model()->index(1, 0).data().toString(), QString("1"));
    QCOMPARE(list->model()->index(2, 0).data().toString(), QString("10"));
    QCOMPARE(list->horizontalHeader()->sortIndicatorSection(), 0);

    // Nothing selected: copy does nothing; then the current selected row.
    toolAction(dialog, "btnCopyTo")->trigger();
    QVERIFY(copied.empty());
    // In text order, row 2 holds slot 10, which is the slot that gets copied.
    list->selectRow(2);
    toolAction(dialog, "btnCopyTo")->trigger();
    QCOMPARE(copied, std::vector<int> {10});

    list->horizontalHeader()->setSortIndicator(1, Qt::AscendingOrder);
    QCOMPARE(list->model()->index(0, 1).data().toString(), QString("title 0"));
    // Sorting from the header also updates the core model's sort column.
    QCOMPARE(results.SortColumn(), int(SearchResults::Title));
}

// 40 rows with repeated titles (slot % 7) and alternating categories, so every sort meets ties.
// The tester checks each sort direction on every column.
void ToolDialogsTest::searchResultsModelKeepsTheItemModelRules() {
    std::vector<SearchResults::Row> rows;
    for (int slot = 0; slot < 40; ++slot)
        rows.push_back({slot, std::to_string(slot), "title " + std::to_string(slot % 7),
                        slot % 2 ? "Work" : "", "tag"});
    SearchResults results("results", std::move(rows), {}, {});
    SearchResultsModel model(results);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (int column = 0; column < model.columnCount(); ++column) {
        model.sort(column, Qt::AscendingOrder);
        model.sort(column, Qt::DescendingOrder);
    }
    QCOMPARE(model.rowCount(), 40);
}

// Tree item n shows page n, and every control writes straight into the editor's options.
// Out-of-range values are clamped, and each button runs its callback from the editor.
void ToolDialogsTest::settingsPagesFollowTheTreeAndBindTheirControls() {
    test::FakeDesktop desktop;
    AppSettings settings;
    // 0 is below the spin box's minimum, so the box shows 1.
    settings.AutoSaveInterval = 0;
    int keywordManagerRuns = 0;
    SettingsEditor editor(desktop, settings, {"Work"}, {"/x.fernNest"},
                          {[&keywordManagerRuns] { ++keywordManagerRuns; }, {}, {}, {}});
    TfrmDLGSettings dialog(editor);
    auto *tree = dialog.findChild<QTreeWidget *>("tvSelector");
    auto *pages = dialog.findChild<QStackedWidget *>("nbSelector");
    QCOMPARE(tree->topLevelItemCount(), 11);
    QCOMPARE(pages->currentIndex(), 0);
    tree->setCurrentItem(tree->topLevelItem(9));
    QCOMPARE(pages->currentIndex(), 9);
    QCOMPARE(tree->topLevelItem(9)->text(0), QString("Categories"));

    auto *minutes = dialog.findChild<QSpinBox *>("seAutoSave");
    QCOMPARE(minutes->minimum(), 1);
    QCOMPARE(minutes->maximum(), 60);
    QCOMPARE(minutes->value(), 1);
    minutes->setValue(61);
    // 61 is clamped to the maximum of 60, and the clamped value is what reaches the editor.
    QCOMPARE(editor.autoSaveMinutes, 60);
    dialog.findChild<QCheckBox *>("chkCatcher")->setChecked(false);
    QVERIFY(!editor.options.Catcher);
    dialog.findChild<QListWidget *>("lbToSearch")->item(2)->setCheckState(Qt::Unchecked);
    QVERIFY(!editor.options.Field_Content);

    dialog.findChild<QCheckBox *>("chkKeepHistory")->setChecked(true);
    QVERIFY(editor.options.KeepHistory);
    // Only the first chord of a sequence counts: the shortcut is one key.
    dialog.findChild<QKeySequenceEdit *>("kseqPicker")
        ->setKeySequence(QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_P),
                                      QKeyCombination(Qt::NoModifier, Qt::Key_X)));
    QCOMPARE(editor.options.PickerShortcut, std::string("Ctrl+Alt+P"));
    dialog.findChild<QLineEdit *>("edtTerminals")->setText("st, wezterm");
    QCOMPARE(editor.options.Terminals, std::string("st, wezterm"));

    dialog.findChild<QLineEdit *>("txtCategory")->setText("Home");
    toolAction(dialog, "btnCatAdd")->trigger();
    // "Work" from the constructor plus "Home". Adding also clears the input field.
    QCOMPARE(dialog.findChild<QListWidget *>("lbCat")->count(), 2);
    QCOMPARE(dialog.findChild<QLineEdit *>("txtCategory")->text(), QString());
    QCOMPARE(dialog.findChild<QListWidget *>("lbMRU")->count(), 1);

    dialog.findChild<QPushButton *>("BitBtn1")->click();
    // BitBtn1 runs the first of the four callbacks given to the editor.
    QCOMPARE(keywordManagerRuns, 1);
    QCOMPARE(dialog.findChild<QPushButton *>("BitBtn1")->text(), QString("&Keyword Manager"));
}

// Each tag has a Mojo_<tag> list in the library file. Switching tags saves the edited text of the
// tag being left, and closing with OK stores the left pane's width.
void ToolDialogsTest::mojoEditorSwitchesThroughItsModel() {
    const std::string library = (m_home.path() + "/mojo.fernNest").toStdString();
    {
        // The scope makes sure the store is flushed and released before the editor reads the file.
        IniStore store(library);
        WriteCountedList(store, "MojoTags", {"a", "b"});
        WriteCountedList(store, "Mojo_a", {"alpha"});
        WriteCountedList(store, "Mojo_b", {"beta", "two"});
        store.Flush();
    }
    test::FakeDesktop desktop;
    MojoTagEditor editor(
        desktop,
        [&library](FunctionRef<void(IniStore &)> step) {
            IniStore store(library);
            step(store);
            store.Flush();
        },
        150);
    editor.FormCreate();
    TfrmDLGMojo dialog(editor);
    dialog.show();
    auto *tags = dialog.findChild<QListWidget *>("lbTags");
    auto *text = dialog.findChild<QPlainTextEdit *>("memTags");
    QCOMPARE(tags->count(), 2);
    QVERIFY(text->lineWrapMode() == QPlainTextEdit::WidgetWidth);
    clickItem(tags, 0);
    QCOMPARE(text->toPlainText(), QString("alpha"));
    text->setPlainText("changed");
    // Moving to tag b writes "changed" into Mojo_a before b's lines are shown.
    clickItem(tags, 1);
    QCOMPARE(text->toPlainText(), QString("beta\ntwo"));
    QCOMPARE(tags->currentRow(), 1);
    StringList stored;
    ReadCountedList(IniStore(library), "Mojo_a", stored, "");
    QCOMPARE(stored, StringList {"changed"});

    auto *split = dialog.findChild<QSplitter *>("spltMain");
    split->setSizes({220, 357});
    runWith(dialog, [&dialog] { button(dialog, QDialogButtonBox::Ok)->click(); });
    // The width kept is the first pane's size from the splitter.
    QCOMPARE(editor.width, 220);
}

// Rows are stored as "from|to|||" strings. Adding clears the From field, Edit loads the first
// selected row, and clicking the header sorts both the tree and the stored list.
void ToolDialogsTest::autoChangeManagerAddsSelectsAndSorts() {
    test::FakeDesktop desktop;
    AutoChangeManager manager(desktop, {"zeta|z|||", "alpha|a|||"});
    TfrmDLGAutoChange dialog(manager);
    auto *rows = dialog.findChild<QTreeWidget *>("lvAutoChange");
    QCOMPARE(rows->topLevelItemCount(), 2);
    dialog.findChild<QLineEdit *>("txtFrom")->setText("Mid");
    dialog.findChild<QLineEdit *>("txtTo")->setText("m");
    dialog.findChild<QToolButton *>("btnAdd")->click();
    QCOMPARE(rows->topLevelItemCount(), 3);
    QCOMPARE(dialog.findChild<QLineEdit *>("txtFrom")->text(), QString());

    rows->topLevelItem(0)->setSelected(true);
    toolAction(dialog, "btnSelectInvert")->trigger();
    QVERIFY(!rows->topLevelItem(0)->isSelected());
    // Inverting clears row 0 and selects the other two.
    QVERIFY(rows->topLevelItem(1)->isSelected() && rows->topLevelItem(2)->isSelected());
    toolAction(dialog, "btnEdit")->trigger();
    // Rows 1 and 2 are selected in the still unsorted order zeta, alpha, …; Edit takes the first
    // of them, alpha.
    QCOMPARE(dialog.findChild<QLineEdit *>("txtFrom")->text(), QString("alpha"));

    emit rows->header()->sectionClicked(0);
    // The order ignores case: "Mid" sorts between "alpha" and "zeta" instead of before them.
    QCOMPARE(manager.Stored(), (StringList {"alpha|a|||", "Mid|m|||", "zeta|z|||"}));
    // A second click on the same column reverses the order, and the stored list and the tree
    // follow it.
    emit rows->header()->sectionClicked(0);
    QCOMPARE(manager.Stored().front(), std::string("zeta|z|||"));
    QCOMPARE(rows->topLevelItem(0)->text(0), QString("zeta"));
}

// All QtTest setup is left to runGuiTest, with this class as the test object.
int main(int argc, char **argv) {
    return fern::test::runGuiTest<ToolDialogsTest>(argc, argv);
}

#include "tool_dialogs_test.moc"
