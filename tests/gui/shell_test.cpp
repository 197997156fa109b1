// The shell's widgets under the offscreen platform: the three message dialogs,
// the menu renderer and the text conversions of the Qt desktop.

#include "library/entry_table.h"
#include "monitor/history_ring.h"
#include "shell/dialogs/ask_dialog.h"
#include "shell/dialogs/input_dialog.h"
#include "shell/dialogs/warning_dialog.h"
#include "shell/icons.h"
#include "shell/menu_list.h"
#include "shell/menu_renderer.h"
#include "shell/qt_clipboard.h"
#include "shell/qt_desktop.h"
#include "shell/x11_paster.h"
#include "tray/entry_rows.h"
#include "tray/tray_menu.h"

#include "gui_support.h"
#include <QAction>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>
#include <QWidgetAction>
#include <QAbstractItemModelTester>
#include <QtTest>

#include <functional>

using namespace fern;

namespace {

// Runs the dialog modally; what to do once it is open goes in the callback.
int runWith(QDialog &dialog, std::function<void()> whileOpen) {
    // The zero-delay timer runs the callback from inside the nested event loop that exec() starts,
    // so it acts on a shown, modal dialog; called before exec() it would act on a dialog that is
    // not yet open. The return value is whatever result code ended that loop.
    QTimer::singleShot(0, &dialog, std::move(whileOpen));
    return dialog.exec();
}

} // namespace

// Each private slot is a QtTest test function. QtTest runs them in the order declared here, and
// each builds its own widgets.
class ShellTest : public QObject {
    Q_OBJECT
private slots:
    void questionLayoutAndResults();
    void warningShowsTheTitleTwice();
    void inputReturnsTheTextOnlyOnOk();
    void menuRendersTheModel();
    void entrySubmenusAreKeptWhileTheTableIsUnchanged();
    void aDisabledItemLeavesItsAccessKeyToTheEnabledOne();
    void shownShortcutsWorkWhileTheMenuIsOpen();
    void longRunsBecomeAScrollingList();
    void entryRunsMakeTheirItemsFromTheRows();
    void theKeyboardReachesTheRowsOfALongList();
    void menuListModelKeepsTheItemModelRules();
    void aLongListFitsTheScreen();
    void messageTextsOnScreen();
    void messagesOpenOnTopOfTheOpenDialog();
    void everyPictureIsThere();
};

// Each case uses its own dialog in its own scope, so every exec() starts fresh. Return gives mrYes
// through the default button, Escape and the second button give mrNo, and only the close box gives
// mrCancel.
void ShellTest::questionLayoutAndResults() {
    {
        TfrmAsk dialog("Clear the list?");
        QCOMPARE(dialog.windowTitle(), QString("Question"));
        // Its designed size, or more where the text needs it.
        QVERIFY(dialog.width() >= 457 && dialog.height() >= 122);
        QCOMPARE(dialog.findChild<QTextEdit *>("Memo1")->toPlainText(), QString("Clear the list?"));
        auto *yes = dialog.findChild<QPushButton *>("BitBtn1");
        // Return at the next line only answers Yes because this button is the default.
        QVERIFY(yes->isDefault());
        QCOMPARE(runWith(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Return); }), int(mrYes));
    }
    {
        TfrmAsk dialog("q");
        // Escape counts as No here, not as Cancel; Cancel is left to the close box in the last
        // case.
        QCOMPARE(runWith(dialog, [&] { QTest::keyClick(&dialog, Qt::Key_Escape); }), int(mrNo));
    }
    {
        TfrmAsk dialog("q");
        QCOMPARE(runWith(dialog, [&] { dialog.findChild<QPushButton *>("BitBtn2")->click(); }),
                 int(mrNo));
    }
    {
        TfrmAsk dialog("q");
        QCOMPARE(runWith(dialog, [&] { dialog.close(); }), int(mrCancel)); // the close box
    }
}

// The title appears both as the window title and in the stTitle label. The dialog stays on top,
// has exactly one button, and gives that button the focus.
void ShellTest::warningShowsTheTitleTwice() {
    TfrmDLGWarning dialog("fernNest", "first line\nsecond line");
    QCOMPARE(dialog.windowTitle(), QString("fernNest"));
    QCOMPARE(dialog.findChild<QLabel *>("stTitle")->text(), QString("fernNest"));
    QCOMPARE(dialog.findChild<QTextEdit *>("memMSG")->toPlainText(),
             QString("first line\nsecond line"));
    QVERIFY(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    auto *buttons = dialog.findChild<QDialogButtonBox *>("ButtonPanel1");
    QCOMPARE(buttons->buttons().size(), 1);
    QVERIFY(buttons->button(QDialogButtonBox::Close));
    QPushButton *close = buttons->button(QDialogButtonBox::Close);
    QWidget *focused = nullptr;
    runWith(dialog, [&] {
        // The focus widget is read inside the callback because a dialog only assigns focus once it
        // is shown by exec().
        focused = dialog.focusWidget();
        close->click();
    });
    QCOMPARE(focused, static_cast<QWidget *>(close));
}

// The first case checks the defaults for empty arguments. The second shows the text coming back
// untouched after OK. The third shows Escape rejecting even after typing.
void ShellTest::inputReturnsTheTextOnlyOnOk() {
    {
        TfrmDLGInput dialog("", "", "");
        // An empty caption falls back to the application name that the test harness sets.
        QCOMPARE(dialog.windowTitle(), QApplication::applicationName());
        // Both expected labels are fifteen characters long: a leading space, the prompt, then
        // trailing spaces. " Enter Text:   " has three trailing spaces, and " Entry Title:  " has
        // two because its prompt is one letter longer.
        QCOMPARE(dialog.findChild<QLabel *>("StaticText1")->text(), QString(" Enter Text:   "));
    }
    {
        TfrmDLGInput dialog("New Entry", "Entry Title:", "start");
        QCOMPARE(dialog.windowTitle(), QString("New Entry"));
        QCOMPARE(dialog.findChild<QLabel *>("StaticText1")->text(), QString(" Entry Title:  "));
        auto *edit = dialog.findChild<QLineEdit *>("txtInput");
        QCOMPARE(edit->text(), QString("start"));
        const int result = runWith(dialog, [&] {
            edit->setText("  spaced  ");
            dialog.findChild<QDialogButtonBox *>("ButtonPanel1")
                ->button(QDialogButtonBox::Ok)
                ->click();
        });
        QCOMPARE(result, int(QDialog::Accepted));
        // The surrounding spaces survive, so the dialog returns the text without trimming it.
        QCOMPARE(dialog.text(), QString("  spaced  "));
    }
    {
        TfrmDLGInput dialog("c", "p", "");
        const int result = runWith(dialog, [&] {
            dialog.findChild<QLineEdit *>("txtInput")->setText("typed");
            QTest::keyClick(&dialog, Qt::Key_Escape);
        });
        QCOMPARE(result, int(QDialog::Rejected));
    }
}

namespace {
// Entry submenus that stay empty.
std::vector<MenuItem> NoEntries(EntrySubmenu) {
    // Used wherever the test never opens an entry submenu, so filling yields nothing.
    return {};
}

// Keeps every item the renderer reports chosen.
MenuRenderer::Chosen Recording(std::vector<MenuItem> &chosen) {
    // The callback keeps a reference to the vector, so the vector must outlive every renderer that
    // holds this callback.
    return [&chosen](const MenuItem &item) { chosen.push_back(item); };
}

// Fills an entry submenu with one entry (slot 7) and counts the fillings.
MenuRenderer::FillEntries OneEntry(int &fills) {
    // Every call counts one filling. That lets the tests see how often a submenu asks for its
    // entries, and tag 7 lets them identify the entry once it is chosen.
    return [&fills](EntrySubmenu) {
        ++fills;
        MenuItem entry;
        entry.caption = "An entry";
        entry.tag = 7;
        entry.command = MenuCommand::EditItem;
        return std::vector<MenuItem> {entry};
    };
}

// A menu with a category submenu first, then the entries "Entry 0" to "Entry
// count - 1", each tagged with its number and changed further by adjust.
MenuItem CategoryThenEntries(int count, const std::function<void(MenuItem &)> &adjust) {
    // The category gets one child so that it renders as a submenu. Each entry's tag equals its
    // index, so in the list (which holds only the entries) row i carries tag i.
    MenuItem category;
    category.caption = "Work";
    category.hint = "Work";
    category.children.resize(1);
    category.children[0].caption = "inside";
    MenuItem root;
    root.children.push_back(category);
    for (int i = 0; i < count; ++i) {
        MenuItem entry;
        entry.caption = "Entry " + std::to_string(i);
        entry.tag = i;
        adjust(entry);
        root.children.push_back(entry);
    }
    return root;
}
} // namespace

// The model is rendered into a real QMenu. The test then checks, action by action, how captions,
// the enabled flag, separators, default items, shortcuts, icons and lazily filled entry submenus
// come out.
void ShellTest::menuRendersTheModel() {
    std::vector<MenuItem> chosen;
    int fills = 0;
    MenuRenderer renderer(OneEntry(fills), Recording(chosen));

    MenuItem root;
    MenuItem fileName;
    fileName.name = "mnuFilename";
    fileName.caption = "work.fernNest";
    fileName.enabled = false;
    MenuItem bold = ActionItem(MenuCommand::FileSaveAs);
    bold.isDefault = true;
    MenuItem edit;
    edit.caption = "&Edit";
    edit.entries = EntrySubmenu::Edit;
    root.children = {fileName, Separator(), bold, edit};
    QMenu menu;
    renderer.Render(menu, root);

    const QList<QAction *> actions = menu.actions();
    // There is one action per child, with the separator counted as an action.
    QCOMPARE(actions.size(), 4);
    QCOMPARE(actions[0]->text(), QString("work.fernNest"));
    QVERIFY(!actions[0]->isEnabled());
    QVERIFY(actions[1]->isSeparator());
    QCOMPARE(actions[2]->text(), QString("Save &As..."));
    // ActionItem supplies the caption, the F12 shortcut and an icon for the Save As command. The
    // test only sets isDefault, which turns into a bold font.
    QCOMPARE(actions[2]->shortcut(), QKeySequence("F12"));
    QVERIFY(actions[2]->font().bold());
    QVERIFY(!actions[2]->icon().isNull());

    QMenu *entries = actions[3]->menu();
    QVERIFY(entries);
    // The Edit submenu starts empty. Its entries are asked for when it is about to show.
    QCOMPARE(entries->actions().size(), 0); // filled when it opens
    emit entries->aboutToShow();
    emit entries->aboutToShow();
    // Two aboutToShow signals led to a single fill, so an already filled submenu is not filled
    // again.
    QCOMPARE(fills, 1);
    QCOMPARE(entries->actions().size(), 1);
    entries->actions()[0]->trigger();
    actions[2]->trigger();
    // Both the entry from the submenu and the plain action reach the same Chosen callback, in the
    // order they were triggered.
    QCOMPARE(chosen.size(), size_t(2));
    QCOMPARE(chosen[0].tag, 7);
    QCOMPARE(chosen[1].command, MenuCommand::FileSaveAs);

    // Rendering into the same menu again leaves four actions, not eight, so the old actions are
    // removed first.
    renderer.Render(menu, root); // a new opening replaces everything
    QCOMPARE(menu.actions().size(), 4);
}

// Entry submenus carry an entriesVersion. With an unchanged version, the Edit submenu is reused as
// it is, while Execute is filled again every time. A new version rebuilds both.
void ShellTest::entrySubmenusAreKeptWhileTheTableIsUnchanged() {
    int fills = 0;
    MenuRenderer renderer(OneEntry(fills), [](const MenuItem &) {});
    // The lambda builds the same two-item model, renders it, and emits aboutToShow on every
    // submenu so the fill callbacks run. It then returns both submenus for comparison.
    const auto render = [&](QMenu &menu, uint64_t version) {
        MenuItem edit;
        edit.caption = "&Edit";
        edit.entries = EntrySubmenu::Edit;
        edit.entriesVersion = version;
        MenuItem execute;
        execute.caption = "Exec&ute";
        execute.entries = EntrySubmenu::Execute;
        execute.entriesVersion = version;
        MenuItem root;
        root.children = {edit, execute};
        renderer.Render(menu, root);
        for (QAction *action : menu.actions())
            emit action->menu()->aboutToShow();
        return std::pair {menu.actions()[0]->menu(), menu.actions()[1]->menu()};
    };
    QMenu menu;
    const auto [edit, execute] = render(menu, 1);
    // One fill for each of the two submenus.
    QCOMPARE(fills, 2);
    // Processes any deferred deletions left by the render before the next render runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The same table: Edit is the menu already filled; Execute asks the disk again.
    const auto [editAgain, executeAgain] = render(menu, 1);
    QCOMPARE(editAgain, edit);
    QCOMPARE(editAgain->actions().size(), 1);
    // 2 + 1: only Execute asked for its entries again, and Edit kept its one action.
    QCOMPARE(fills, 3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A changed table, or changed categories: made anew.
    const auto [editChanged, executeChanged] = render(menu, 2);
    // 3 + 2: version 2 made both submenus fill anew.
    QCOMPARE(fills, 5);
    QCOMPARE(editChanged->actions().size(), 1);
    QCOMPARE(menu.actions().size(), 2);
}

// A disabled item loses its access key marker, so R is left to the enabled "Launch U&RL". A
// doubled "&&" is kept, because it stands for a literal ampersand.
void ShellTest::aDisabledItemLeavesItsAccessKeyToTheEnabledOne() {
    MenuRenderer renderer(NoEntries, [](const MenuItem &) {});
    MenuItem recent;
    recent.caption = "&Recent";
    recent.enabled = false;
    recent.children = {ActionItem(MenuCommand::FileNew)};
    MenuItem address;
    address.caption = "https://example.org/?a=1&&b=2";
    address.command = MenuCommand::URLLaunchItem;
    MenuItem launch;
    launch.caption = "Launch U&RL";
    launch.children = {address};
    MenuItem rules;
    rules.caption = "R&&D &notes";
    rules.enabled = false;
    MenuItem root;
    root.children = {recent, launch, rules};
    QMenu menu;
    renderer.Render(menu, root);
    const QList<QAction *> actions = menu.actions();
    // "&Recent" is disabled, so its marker is dropped.
    QCOMPARE(actions[0]->text(), QString("Recent"));
    QCOMPARE(actions[1]->text(), QString("Launch U&RL"));
    // The lone "&" before "notes" is removed, but the escaped "&&" stays.
    QCOMPARE(actions[2]->text(), QString("R&&D notes"));

    // One press of R opens Launch URL.
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // With R marked on only one enabled item, a single key press opens that item's submenu.
    QTest::keyClick(&menu, Qt::Key_R);
    QTRY_VERIFY(actions[1]->menu()->isVisible());
    menu.close();
}

// F12 is the shortcut shown for Save As. It must fire even while the keyboard is inside the open
// File submenu, and choosing it closes the whole menu.
void ShellTest::shownShortcutsWorkWhileTheMenuIsOpen() {
    std::vector<MenuItem> chosen;
    MenuRenderer renderer(NoEntries, Recording(chosen));
    MenuItem file;
    file.caption = "&File";
    file.children = {ActionItem(MenuCommand::FileSaveAs)}; // F12
    MenuItem root;
    root.children = {file};
    QMenu menu;
    renderer.Render(menu, root);
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QTest::keyClick(&menu, Qt::Key_F);
    QMenu *submenu = menu.actions()[0]->menu();
    QTRY_VERIFY(submenu->isVisible());
    // The key goes to the submenu widget, not to the top menu, which is the case under test.
    QTest::keyClick(submenu, Qt::Key_F12); // from inside the open submenu
    QCOMPARE(chosen.size(), size_t(1));
    QCOMPARE(chosen[0].command, MenuCommand::FileSaveAs);
    QTRY_VERIFY(!menu.isVisible());
}

// 30 rows, where every row whose index is divisible by 3 is disabled (0, 3, 6, …). The tester
// reports any break of the item model rules as a QtTest failure.
void ShellTest::menuListModelKeepsTheItemModelRules() {
    std::vector<MenuItem> items;
    for (int i = 0; i < 30; ++i) {
        MenuItem item;
        item.caption = "Entry " + std::to_string(i);
        item.enabled = i % 3 != 0;
        items.push_back(item);
    }
    MenuListModel model(items);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 30);
    QVERIFY(!(model.flags(model.index(0)) & Qt::ItemIsEnabled));
    QVERIFY(model.flags(model.index(1)) & Qt::ItemIsEnabled);
}

// 5000 entries after the category are rendered as one scrolling list inside a QWidgetAction, not
// as 5000 actions. Disabled rows, bold default rows and the choice callback still apply inside
// that list.
void ShellTest::longRunsBecomeAScrollingList() {
    std::vector<MenuItem> chosen;
    MenuRenderer renderer(NoEntries, Recording(chosen));
    const MenuItem root = CategoryThenEntries(5000, [](MenuItem &entry) {
        // Tag 1 is disabled and tag 2 is the default. Because row equals tag, these are rows 1 and
        // 2 of the list.
        entry.enabled = entry.tag != 1;
        entry.isDefault = entry.tag == 2;
        entry.picture = MenuPicture::Edit;
    });
    QMenu menu;
    renderer.Render(menu, root);
    QCOMPARE(menu.actions().size(), 2); // the category submenu, then one list
    QVERIFY(menu.actions()[0]->menu());
    auto *list = qobject_cast<QWidgetAction *>(menu.actions()[1]);
    QVERIFY(list);
    menu.popup(QPoint(0, 0));
    auto *view = menu.findChild<QListView *>();
    QVERIFY(view);
    QAbstractItemModel *model = view->model();
    QCOMPARE(model->rowCount(), 5000);
    QCOMPARE(model->index(4999, 0).data().toString(), QString("Entry 4999"));
    QVERIFY(!(model->flags(model->index(1, 0)) & Qt::ItemIsEnabled));
    QVERIFY(model->index(2, 0).data(Qt::FontRole).value<QFont>().bold());
    // Activating the disabled row records nothing. The only choice recorded is row 4321, which
    // carries tag 4321.
    emit view->activated(model->index(1, 0)); // disabled: nothing happens
    emit view->activated(model->index(4321, 0));
    QCOMPARE(chosen.size(), size_t(1));
    QCOMPARE(chosen[0].tag, 4321);
    menu.hide();
}

// Slot 0 belongs to the category "Work" and becomes an action inside that category's submenu.
// Slots 1 to 400 have no category and become a single list whose rows are built from the table
// rows.
void ShellTest::entryRunsMakeTheirItemsFromTheRows() {
    EntryTable entries;
    entries.Edit(0).Fill("in work", 0, LineList::FromText("x").View(), "Work", "", "{W}");
    for (int slot = 1; slot <= 400; ++slot)
        entries.Edit(slot).Fill("Entry " + std::to_string(slot) + " & more", 0,
                                LineList::FromText("x").View(), "", "",
                                "{G" + std::to_string(slot) + "}");
    const StringList categories {"Work"};
    std::vector<MenuItem> chosen;
    MenuRenderer renderer(
        [&](EntrySubmenu which) {
            return BuildEntrySubmenu(which, EntryRows::Of(entries, categories), entries);
        },
        Recording(chosen));
    MenuItem root;
    MenuItem copyTo;
    copyTo.caption = "&Copy to...";
    copyTo.entries = EntrySubmenu::CopyTo;
    root.children.push_back(copyTo);
    QMenu menu;
    renderer.Render(menu, root);
    QMenu *submenu = menu.actions()[0]->menu();
    QVERIFY(submenu);
    emit submenu->aboutToShow();
    // The category's one entry is an action; the 400 others one list.
    QCOMPARE(submenu->actions().size(), 2);
    QMenu *work = submenu->actions()[0]->menu();
    QVERIFY(work);
    QCOMPARE(work->actions().size(), 1);
    QCOMPARE(work->actions()[0]->text(), QString("in work"));
    submenu->popup(QPoint(0, 0));
    auto *view = submenu->findChild<QListView *>();
    QVERIFY(view);
    QCOMPARE(view->model()->rowCount(), 400);
    // The "&" in the caption shows literally in the list, because list rows are not action texts
    // and have no access keys.
    QCOMPARE(view->model()->index(399, 0).data().toString(), QString("Entry 400 & more"));
    // Row 6 is slot 7, because the list starts at slot 1. The chosen item carries that slot's hint
    // and the command that belongs to the CopyTo submenu.
    emit view->activated(view->model()->index(6, 0));
    QCOMPARE(chosen.size(), size_t(1));
    QCOMPARE(chosen[0].tag, 7);
    QCOMPARE(chosen[0].hint, std::string("{G7}"));
    QCOMPARE(chosen[0].command, MenuCommand::CopyToItem);
    submenu->hide();
}

// The keyboard moves through the list's rows, skipping disabled ones. Up from the first row hands
// focus back to the menu's own actions, and typed text jumps to a matching row.
void ShellTest::theKeyboardReachesTheRowsOfALongList() {
    std::vector<MenuItem> chosen;
    MenuRenderer renderer(NoEntries, Recording(chosen));
    const MenuItem root = CategoryThenEntries(1000, [](MenuItem &entry) {
        // Rows 1, 998 and 999 are disabled, so the last enabled row is 997.
        entry.enabled = entry.tag != 1 && entry.tag != 998 && entry.tag != 999;
    });
    QMenu menu;
    renderer.Render(menu, root);
    menu.popup(QPoint(0, 0));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    auto *view = menu.findChild<QListView *>();
    QVERIFY(view);
    QCOMPARE(menu.actions().size(), 2);
    QAction *list = menu.actions()[1];
    menu.setActiveAction(list);
    const auto row = [view] { return view->currentIndex().row(); };
    QTest::keyClick(&menu, Qt::Key_Down);
    // The first Down press selects row 0.
    QCOMPARE(row(), 0);
    QTest::keyClick(&menu, Qt::Key_Down); // row 1 is disabled: skipped
    QCOMPARE(row(), 2);
    QTest::keyClick(&menu, Qt::Key_End); // the last enabled row
    // End passes over the disabled rows 998 and 999.
    QCOMPARE(row(), 997);
    QTest::keyClick(&menu, Qt::Key_Home);
    QCOMPARE(row(), 0);
    QTest::keyClick(&menu, Qt::Key_PageDown);
    QVERIFY(row() > 2);
    QTest::keyClick(&menu, Qt::Key_Home);
    // After Up, the category submenu is the active action and the list loses its current row.
    QTest::keyClick(&menu, Qt::Key_Up); // past the first row: back to the menu's entries
    QCOMPARE(menu.activeAction(), menu.actions()[0]);
    QVERIFY(!view->currentIndex().isValid());
    menu.setActiveAction(list);
    // The typed characters add up to one search, so the jump lands on row 42 rather than on the
    // first row starting with "E".
    QTest::keyClicks(&menu, "Entry 42"); // typed: the first row that starts so
    QCOMPARE(row(), 42);
    QTest::keyClick(&menu, Qt::Key_Return);
    QCOMPARE(chosen.size(), size_t(1));
    QCOMPARE(chosen[0].tag, 42);
    QTRY_VERIFY(!menu.isVisible());
}

// 20 category rows and a list of 100000 entries must fit within the available screen height. The
// menu is opened well below the top, so it has to shrink, not just move.
void ShellTest::aLongListFitsTheScreen() {
    MenuRenderer renderer(NoEntries, [](const MenuItem &) {});
    MenuItem root;
    for (int i = 0; i < 20; ++i) {
        MenuItem category;
        category.caption = "Category " + std::to_string(i);
        category.submenu = true;
        category.enabled = false;
        root.children.push_back(category);
    }
    for (int i = 0; i < 100000; ++i) {
        MenuItem entry;
        entry.caption = "Entry " + std::to_string(i);
        entry.tag = i;
        root.children.push_back(entry);
    }
    QMenu menu;
    renderer.Render(menu, root);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The 172-pixel offset from the top leaves less room below the opening point than the full
    // screen height.
    menu.popup(QPoint(screen.left() + 10, screen.top() + 172));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Its whole height, not only the part the window system lets it show: the
    // category rows and the list, whose rows below the screen nobody could reach.
    auto *list = menu.findChild<QListView *>();
    QVERIFY(list);
    // This adds the list's own height to 20 times the height of the first category row, taking
    // every category row to be that tall. For example, rows 30 px high add 600 px to the list's
    // height.
    const int whole = list->height() + 20 * menu.actionGeometry(menu.actions()[0]).height();
    QVERIFY2(whole <= screen.height(),
             qPrintable(
                 QString("menu %1 px high on a screen of %2 px").arg(whole).arg(screen.height())));
    // The whole menu window must also lie inside the available area, not just be short enough.
    QVERIFY(screen.contains(menu.geometry()));
    menu.hide();
}

// DisplayText turns each of "\n\r", "\r\n" and a lone "\r" into a single "\n". QtFilter turns each
// "name|patterns" pair into "name (patterns)": a ";" between patterns becomes a space, and pairs
// are joined with ";;".
void ShellTest::messageTextsOnScreen() {
    QCOMPARE(QtDesktop::DisplayText("a.fernNest\n\rThat file doesn't exist!"),
             QString("a.fernNest\nThat file doesn't exist!"));
    QCOMPARE(QtDesktop::DisplayText("one\r\ntwo\rthree"), QString("one\ntwo\nthree"));
    QCOMPARE(QtDesktop::QtFilter("fernNest File|*.fernNest"),
             QString("fernNest File (*.fernNest)"));
    QCOMPARE(QtDesktop::QtFilter("Plain Text File|*.txt;*.lst|Any File|*"),
             QString("Plain Text File (*.txt *.lst);;Any File (*)"));
}

// Every kind of message is raised from inside an open modal dialog. Each must become the active
// modal widget, with that dialog as its parent, and must close on Return.
void ShellTest::messagesOpenOnTopOfTheOpenDialog() {
    QSystemTrayIcon tray;
    QtClipboard clipboard;
    NoPaster paster;
    QtDesktop desktop(tray, clipboard, paster);
    // Each message box the program raises while another dialog is open (a warning
    // from the About dialog's Feedback page) must take the keyboard: Enter ends it.
    const std::pair<const char *, std::function<void()>> kinds[] = {
        {"warning", [&] { desktop.ShowWarning("fernNest", "No e-mail program"); }},
        {"question", [&] { QCOMPARE(desktop.AskQuestion("Clear?"), int(mrYes)); }},
        {"input", [&] { QCOMPARE(desktop.InputText("New", "Title:", "kept"), std::string("kept")); }},
        {"message", [&] { desktop.ShowMessage("2 - items removed!"); }},
    };
    // A fresh outer dialog for each kind, so one kind's failure does not affect the next.
    for (const auto &[kind, raise] : kinds) {
        QDialog outer;
        bool onTop = false, raised = false;
        // The outer callback raises the message, which blocks in its own loop. The inner timer
        // therefore fires while the message is open. The init-capture gives the callback its own
        // copy of the function.
        runWith(outer, [&, raise = raise] {
            QTimer::singleShot(0, [&] {
                QWidget *top = QApplication::activeModalWidget();
                // Being a different widget is not enough; it must also be parented to the outer
                // dialog.
                onTop = top && top != &outer && top->parentWidget() == &outer;
                if (top && top != &outer)
                    QTest::keyClick(top->focusWidget() ? top->focusWidget() : top, Qt::Key_Return);
            });
            raise();
            // Reached only after the message closed, which the check at the end of the loop body
            // relies on.
            raised = true;
            // Ends the outer dialog's exec() so the loop can move on to the next kind.
            outer.accept();
        });
        QVERIFY2(raised, kind);
        QVERIFY2(onTop, kind);
    }
}

// The application icon must paint at least one pixel that is not fully transparent at 22 by 22.
// The scan stops at the first such pixel.
void ShellTest::everyPictureIsThere() {
    const QImage icon = ApplicationIcon().pixmap(22, 22).toImage();
    QVERIFY(!icon.isNull());
    bool painted = false;
    for (int y = 0; y < icon.height() && !painted; ++y) {
        for (int x = 0; x < icon.width() && !painted; ++x)
            painted = qAlpha(icon.pixel(x, y)) > 0;
    }
    QVERIFY(painted);

    // Every picture that any item of the menu model asks for can be drawn: a menu
    // with entries of every kind, a category, history, addresses and recent files.
    EntryTable entries;
    entries.Edit(0).Fill("plain", 0, LineList::FromText("/").View(), "Work", "", "{A}");
    entries.Edit(1).Fill("#tagged @run", 0, LineList::FromText("x").View(), "", "", "{B}");
    HistoryRing history;
    history.Record("copied", "now");
    const StringList urls {"http://example.org"}, categories {"Work"}, recent {"/a.fernNest"};
    const std::string file = "/b.fernNest", clipboard;
    // The tray menu is built from the table, the history and the lists, plus every entry submenu
    // with its runs expanded into items. This way every kind of picture the model uses appears in
    // the tree.
    MenuItem root = BuildTrayMenu({entries, history, urls, categories, recent, file, clipboard});
    for (const EntrySubmenu which : {EntrySubmenu::Edit, EntrySubmenu::Delete, EntrySubmenu::CopyTo,
                                     EntrySubmenu::ExportTo, EntrySubmenu::Execute}) {
        MenuItem submenu;
        submenu.children = WithRunsExpanded(
            BuildEntrySubmenu(which, EntryRows::Of(entries, categories), entries));
        root.children.push_back(submenu);
    }
    int checked = 0;
    // Walks the whole tree and counts each item that asks for a picture. Each of those pictures
    // must give a non-null pixmap, and the failing item's caption is named in the message.
    const std::function<void(const MenuItem &)> check = [&](const MenuItem &item) {
        if (item.picture != MenuPicture::None) {
            QVERIFY2(!MenuPictureIcon(item.picture).pixmap(22, 22).isNull(), item.caption.c_str());
            ++checked;
        }
        for (const MenuItem &child : item.children)
            check(child);
    };
    check(root);
    // More than 40 checked pictures shows that the walk actually reached the filled parts of the
    // menu.
    QVERIFY(checked > 40);
}

// All QtTest setup is left to runGuiTest, with this class as the test object.
int main(int argc, char **argv) {
    return fern::test::runGuiTest<ShellTest>(argc, argv);
}

#include "shell_test.moc"
