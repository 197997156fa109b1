// The program's own dialogs under the offscreen platform, each over its core
// model with a scripted desktop behind it.

#include "dialogs/entry_editor.h"
#include "dialogs/list_manager.h"
#include "dialogs/viewer.h"
#include "fake_desktop.h"
#include "gui_support.h"
#include "shell/dialogs/entry_dialog.h"
#include "shell/dialogs/list_manager_dialog.h"
#include "shell/dialogs/viewer_dialog.h"
#include "shell/menu_renderer.h"
#include "shell/qt_desktop.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <functional>

using namespace fern;

namespace {

using test::button;
using test::runWith;
using test::toolAction;

} // namespace

// Each private slot is one Qt Test case, run in declaration order by QTest::qExec on one instance,
// so m_home and the settings file inside it are shared by every case of a run.
class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void entryEditorControlsAndRefresh();
    void entryEditorReadsBackWhatWasTyped();
    void listManagerShowsAndChangesItsModel();
    void listManagerPaintsAlternateRows();
    void viewerShowsTheTextFixedAndUnwrapped();
    void emptyCategoryIsADisabledSubmenu();

private:
    // Created empty when the test object is built and deleted with it; config() gives the same
    // path on every call, so anything a case saves there is still there for the cases after it.
    QTemporaryDir m_home;
    std::string config() const { return (m_home.path() + "/fernNest.cfg").toStdString(); }
};

// Builds the entry dialog over an EntryEditor with two categories and checks its control names and
// hints, how OK follows the title, the category manager round trip, the clear question and the
// folder insert.
void DialogsTest::entryEditorControlsAndRefresh() {
    test::FakeDesktop desktop;
    StringList categories {"Home", "Work"};
    EntryEditor editor(desktop, categories, config());
    TfrmDLGEntry dialog(editor);
    // With no title the window title ends in empty parentheses; the typed title later appears
    // between them untrimmed.
    QCOMPARE(dialog.windowTitle(), QString("fernNest :: Edit Entry - ()"));
    auto *title = dialog.findChild<QLineEdit *>("txtTitle");
    QCOMPARE(title->placeholderText(), QString("Enter an entry title (Required)"));
    QCOMPARE(dialog.findChild<QLineEdit *>("txtTags")->placeholderText(),
             QString("Comma Seperated Tag's"));
    auto *category = dialog.findChild<QComboBox *>("cboCategory");
    QCOMPARE(category->count(), 2);
    // The combo lists both categories but starts with none chosen, and it is not editable, so only
    // listed categories can be picked.
    QCOMPARE(category->currentIndex(), -1);
    QVERIFY(!category->isEditable());
    QCOMPARE(dialog.findChild<QToolButton *>("btnCatClear")->toolTip(),
             QString("Clear Category Selection"));
    QCOMPARE(dialog.findChild<QToolButton *>("btnCatEdit")->toolTip(),
             QString("Invoke Category Manager"));
    const struct {
        const char *name;
        const char *hint;
    } tools[] = {{"ToolButton1", "Clear editor"},
                 {"ToolButton2", "Import from plain text file"},
                 {"ToolButton4", "Cut selection to clipboard"},
                 {"ToolButton5", "Copy selection to clipboard"},
                 {"ToolButton6", "Paste from clipboard"},
                 {"ToolButton8", "Insert folder name"},
                 {"ToolButton9", "Insert File Name"}};
    // QVERIFY2 returns from the case with the tool's name as its message when the action is
    // missing, so the lines after it never touch a null action.
    for (const auto &tool : tools) {
        QAction *action = toolAction(dialog, tool.name);
        QVERIFY2(action, tool.name);
        QCOMPARE(action->toolTip(), QString(tool.hint));
        QVERIFY(!action->icon().isNull());
    }

    QPushButton *ok = button(dialog, QDialogButtonBox::Ok);
    QVERIFY(!ok->isEnabled()); // no title yet
    // A lone space leaves OK disabled; once "x " is added the title is " x " and OK turns on, so a
    // blank title counts as none.
    QTest::keyClicks(title, " ");
    // Called by hand so the refreshed button state and window title can be checked at once,
    // without spinning the event loop.
    dialog.tmrUpdateTimer();
    QVERIFY(!ok->isEnabled());
    QTest::keyClicks(title, "x ");
    dialog.tmrUpdateTimer();
    QVERIFY(ok->isEnabled());
    QCOMPARE(dialog.windowTitle(), QString("fernNest :: Edit Entry - ( x )"));

    // The category manager: the choices follow the list, none selected.
    category->setCurrentIndex(1);
    // Picking a row reaches the editor model at once; "Work" is row 1 of the list as given.
    QCOMPARE(editor.SelectedCategory(), std::string("Work"));
    desktop.inputs = {"Play"};
    // Instead of showing the manager, the fake desktop runs this callback on the ListManager
    // model: Add takes "Play" from the scripted inputs and mrOK accepts, so the combo is rebuilt
    // with three rows and the earlier choice of "Work" drops to -1.
    desktop.Users<ListManager>().push_back([](ListManager &m) {
        m.Add();
        return int(mrOK);
    });
    dialog.findChild<QToolButton *>("btnCatEdit")->click();
    QCOMPARE(category->count(), 3);
    QCOMPARE(category->currentIndex(), -1);
    category->setCurrentIndex(2);
    dialog.findChild<QToolButton *>("btnCatClear")->click();
    QCOMPARE(category->currentIndex(), -1);
    QCOMPARE(editor.SelectedCategory(), std::string());

    // Clear asks; No keeps the text.
    auto *text = dialog.findChild<QPlainTextEdit *>("memEntry");
    text->setPlainText("keep");
    // Answers are used one per question: the first clear gets No and keeps "keep", the second gets
    // Cancel and the text is cleared, so here only No keeps it.
    desktop.answers = {mrNo, mrCancel};
    toolAction(dialog, "ToolButton1")->trigger();
    QCOMPARE(text->toPlainText(), QString("keep"));
    toolAction(dialog, "ToolButton1")->trigger();
    QCOMPARE(text->toPlainText(), QString());

    // Insert folder name at the caret.
    text->setPlainText("in ");
    text->moveCursor(QTextCursor::End);
    desktop.chosenFolders = {"/tmp"};
    toolAction(dialog, "ToolButton8")->trigger();
    // The chosen folder "/tmp" goes in at the caret with a trailing slash added.
    QCOMPARE(text->toPlainText(), QString("in /tmp/"));
}

// Turns word wrap off and accepts inside an inner scope, then builds a fresh editor over the same
// settings file to see the choice kept.
void DialogsTest::entryEditorReadsBackWhatWasTyped() {
    test::FakeDesktop desktop;
    StringList categories;
    {
        EntryEditor editor(desktop, categories, config());
        editor.title = "Title";
        // One 3000-character line and a second line: with wrap on it shows as many rows, yet
        // Lines() must still give exactly two.
        editor.text = std::string(3000, 'w') + "\nsecond";
        TfrmDLGEntry dialog(editor);
        auto *text = dialog.findChild<QPlainTextEdit *>("memEntry");
        QCOMPARE(text->lineWrapMode(), QPlainTextEdit::WidgetWidth); // wrap on by default
        QTest::keyClicks(dialog.findChild<QLineEdit *>("txtTags"), "one,two");
        QCOMPARE(dialog.findChild<QLineEdit *>("txtTags")->text(), QString("ONE,TWO"));
        QAction *wrap = toolAction(dialog, "btnWordWrap");
        // runWith queues the step on a zero-delay timer and then calls exec, so the step runs
        // inside the modal loop and the OK click ends it with Accepted.
        const int result = runWith(dialog, [&] {
            wrap->trigger(); // off
            button(dialog, QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(text->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(editor.Tags(), std::string("ONE,TWO"));
        QCOMPARE(editor.Lines().size(), 2u); // wrapping added no line breaks
        // Called while the editor still lives; it is what lets the next editor read word wrap as
        // off.
        editor.FormClose();
    }
    EntryEditor next(desktop, categories, config());
    QVERIFY(!next.WordWrap()); // remembered
    TfrmDLGEntry dialog(next);
    QCOMPARE(dialog.findChild<QPlainTextEdit *>("memEntry")->lineWrapMode(),
             QPlainTextEdit::NoWrap);
    QCOMPARE(runWith(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }),
             int(QDialog::Rejected));
}

// Starts from beta, alpha, Beta and checks move up, duplicate removal and deleting the selection
// against the list as it changes.
void DialogsTest::listManagerShowsAndChangesItsModel() {
    test::FakeDesktop desktop;
    ListManager manager(desktop, "fernNest :: Keyword Manager", {"beta", "alpha", "Beta"});
    TfrmDLGListManager dialog(manager);
    QCOMPARE(dialog.windowTitle(), QString("fernNest :: Keyword Manager"));
    auto *list = dialog.findChild<QListWidget *>("lbList");
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->selectionMode(), QAbstractItemView::ExtendedSelection);
    const struct {
        const char *name;
        const char *hint;
    } tools[] = {{"ToolButton1", "Add Entry"},
                 {"ToolButton3", "Edit Entry"},
                 {"ToolButton5", "Delete Entry(s)"},
                 {"ToolButton7", "Clear List"},
                 {"btnDeleteDuplicates", "Remove Duplicate Entries"},
                 {"ToolButton9", "Sort List"},
                 {"ToolButton11", "Move Entry Up"},
                 {"ToolButton12", "Move Entry Down"}};
    for (const auto &tool : tools) {
        QAction *action = toolAction(dialog, tool.name);
        QVERIFY2(action, tool.name);
        QCOMPARE(action->toolTip(), QString(tool.hint));
    }

    list->setCurrentRow(1);
    toolAction(dialog, "ToolButton11")->trigger(); // up
    QCOMPARE(list->item(0)->text(), QString("alpha"));
    QCOMPARE(list->currentRow(), 0);

    // After the move the list is alpha, beta, Beta; with Yes the duplicate removal drops Beta, so
    // case is ignored and the first copy stays, as the final check on "beta" shows.
    desktop.answers = {mrYes};
    toolAction(dialog, "btnDeleteDuplicates")->trigger();
    QCOMPARE(list->count(), 2);

    list->clearSelection();
    list->item(0)->setSelected(true);
    desktop.answers = {mrYes};
    toolAction(dialog, "ToolButton5")->trigger();
    // The question carries the number of selected rows, here 1.
    QCOMPARE(desktop.log.back(),
             std::string("AskQuestion|Are you sure you want to delete these 1 items?"));
    QCOMPARE(list->count(), 1);
    QCOMPARE(list->item(0)->text(), QString("beta"));
}

void DialogsTest::listManagerPaintsAlternateRows() {
    test::FakeDesktop desktop;
    ListManager manager(desktop, "c", {"one", "two", "three"});
    TfrmDLGListManager dialog(manager);
    dialog.show();
    auto *list = dialog.findChild<QListWidget *>("lbList");
    // With no selection or current row, no highlight covers the sampled pixels.
    list->clearSelection();
    list->setCurrentRow(-1);
    const QImage image = list->viewport()->grab().toImage();
    const QRect odd = list->visualItemRect(list->item(1));
    const QRect even = list->visualItemRect(list->item(0));
    // Samples a pixel near the right end of each row, clear of its text: row 1 must be painted
    // with AlternateBase and row 0 with Base.
    QCOMPARE(QColor(image.pixel(odd.right() - 2, odd.center().y())),
             list->palette().color(QPalette::AlternateBase));
    QCOMPARE(QColor(image.pixel(even.right() - 2, even.center().y())),
             list->palette().color(QPalette::Base));
    dialog.hide();
}

void DialogsTest::viewerShowsTheTextFixedAndUnwrapped() {
    test::FakeDesktop desktop;
    Viewer viewer(desktop, "clipboard text");
    TfrmDLGView dialog(viewer);
    QCOMPARE(dialog.windowTitle(), QString("fernNest :: Viewer"));
    auto *text = dialog.findChild<QPlainTextEdit *>("memEdit");
    QCOMPARE(text->toPlainText(), QString("clipboard text"));
    QCOMPARE(text->lineWrapMode(), QPlainTextEdit::NoWrap);
    QCOMPARE(text->font().pixelSize(), 13);
    QVERIFY(QFontInfo(text->font()).fixedPitch());
    QVERIFY(!toolAction(dialog, "ToolButton10")->isEnabled()); // About comes later

    // No to ToolButton1's question leaves the text as it was; OK later writes the edited text back
    // into viewer.text.
    desktop.answers = {mrNo};
    toolAction(dialog, "ToolButton1")->trigger();
    QCOMPARE(text->toPlainText(), QString("clipboard text"));
    const int result = runWith(dialog, [&] {
        text->setPlainText("changed");
        button(dialog, QDialogButtonBox::Ok)->click();
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(viewer.text, std::string("changed"));
}

void DialogsTest::emptyCategoryIsADisabledSubmenu() {
    // The first callback yields no entries for any submenu and the second ignores clicks, so only
    // the root's own children are drawn.
    MenuRenderer renderer(
        [](EntrySubmenu) { return std::vector<MenuItem>(); }, [](const MenuItem &) {});
    MenuItem category;
    category.caption = "Empty";
    category.submenu = true;
    category.enabled = false;
    MenuItem root;
    root.children = {category};
    QMenu menu;
    renderer.Render(menu, root);
    // A disabled category with no children still becomes one action that carries an empty submenu.
    QCOMPARE(menu.actions().size(), 1);
    QMenu *submenu = menu.actions()[0]->menu();
    QVERIFY(submenu); // drawn with its arrow
    QVERIFY(!menu.actions()[0]->isEnabled());
    QVERIFY(submenu->actions().isEmpty());
}

int main(int argc, char **argv) {
    return fern::test::runGuiTest<DialogsTest>(argc, argv);
}

#include "dialogs_test.moc"
