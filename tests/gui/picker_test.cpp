// The picker's window under the offscreen platform, over its core model: typing,
// the keys, the preview and closing.

#include "dialogs/picker.h"
#include "gui_support.h"
#include "library/entry_table.h"
#include "monitor/history_ring.h"
#include "shell/dialogs/picker_dialog.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QtTest>

#include <functional>

using namespace fern;
using fern::test::runWith;

namespace {

// Holds two history texts and twenty entries in slots 0 to 19, named Invoice 2000 to Invoice 2019,
// each with the text "Total #sum#" in category Work, so the picker starts with 22 rows.
struct Sample {
    Sample() {
        // In the tests "meeting at noon" is history slot 1 and list row 0, with "git push origin
        // main" as slot 0 on row 1.
        history.Record("git push origin main", "D");
        history.Record("meeting at noon", "D");
        for (int slot = 0; slot < 20; ++slot)
            entries.Edit(slot).Fill("Invoice " + std::to_string(2000 + slot), 1,
                                    LineList::FromText("Total #sum#").View(), "Work", "", "{G}");
    }
    Picker picker() {
        // The first callback stands in for tag expansion, so slot 13 gives "Total 130"; the second
        // removes a history slot and captures this, so the Sample must outlive the Picker.
        return Picker(history, entries,
                      {[](int slot) { return "Total " + std::to_string(slot * 10); },
                       [this](int slot) { history.Remove(slot); }});
    }
    HistoryRing history;
    EntryTable entries;
};

// Opens the window, runs the step in its loop and returns how it closed.
int runPicker(TfrmPicker &window, const std::function<void()> &step) {
    QTimer::singleShot(0, &window, step);
    return window.exec();
}

QLineEdit *searchOf(TfrmPicker &window) {
    return window.findChild<QLineEdit *>("edtSearch");
}

// Gives -1 when the list has no current row.
int currentRow(TfrmPicker &window) {
    return window.findChild<QListView *>("lvRows")->currentIndex().row();
}

} // namespace

class PickerWindowTest : public QObject {
    Q_OBJECT
private slots:
    void typingNarrowsAndThePreviewFollows();
    void keysMoveAndChoose_data();
    void keysMoveAndChoose();
    void deleteTakesAHistoryRowOutOnlyAtTheEndOfTheText();
    void closesWhenAnotherWindowTakesTheKeyboard();
    void theModelKeepsTheItemModelRules();
};

void PickerWindowTest::typingNarrowsAndThePreviewFollows() {
    Sample sample;
    Picker picker = sample.picker();
    TfrmPicker window(picker);
    // The search line has focus once the loop starts, and the preview of the top history row ends
    // with a newline.
    runWith(window, [&] {
        QLineEdit *search = searchOf(window);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(search));
        QCOMPARE(window.findChild<QListView *>("lvRows")->model()->rowCount(), 22);
        QCOMPARE(window.findChild<QPlainTextEdit *>("memPreview")->toPlainText(),
                 QString("meeting at noon\n"));
        // Matching ignores case, so "invoice 2013" leaves only Invoice 2013, slot 13.
        QTest::keyClicks(search, "invoice 2013");
        QCOMPARE(window.findChild<QListView *>("lvRows")->model()->rowCount(), 1);
        QCOMPARE(window.findChild<QLabel *>("lblCount")->text(), QString("1 found"));
        // The entry's text as it would be pasted, tags expanded.
        QCOMPARE(window.findChild<QPlainTextEdit *>("memPreview")->toPlainText(),
                 QString("Total 130"));
        // Escape closes the window with no choice made.
        QTest::keyClick(search, Qt::Key_Escape);
    });
    QCOMPARE(picker.Chosen(), Picker::Choice::None);
}

void PickerWindowTest::keysMoveAndChoose_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QList<int>>("keys"); // each a key combined with its modifiers
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("slot");

    // Each key is stored as one int with its modifier bits; the test splits them again with
    // Qt::KeyboardModifierMask.
    const int shiftEnter = int(Qt::ShiftModifier) | Qt::Key_Return;
    // Rows 0 and 1 are history slots 1 and 0, and rows 2 to 21 are entry slots 0 to 19: End then
    // Up lands on row 20, slot 18, and Alt+3 on row 2, slot 0.
    QTest::newRow("Enter pastes the first row") << "" << QList<int> {Qt::Key_Return}
                                                << int(Picker::Choice::Paste) << 1;
    QTest::newRow("Down, Enter") << "" << QList<int> {Qt::Key_Down, Qt::Key_Return}
                                 << int(Picker::Choice::Paste) << 0;
    QTest::newRow("Shift+Enter copies") << "git" << QList<int> {shiftEnter}
                                        << int(Picker::Choice::Copy) << 0;
    QTest::newRow("End, Up") << "" << QList<int> {Qt::Key_End, Qt::Key_Up, Qt::Key_Return}
                             << int(Picker::Choice::Paste) << 18;
    QTest::newRow("Page Down, Home") << ""
                                     << QList<int> {Qt::Key_PageDown, Qt::Key_Home, Qt::Key_Return}
                                     << int(Picker::Choice::Paste) << 1;
    QTest::newRow("Up at the top stays") << "" << QList<int> {Qt::Key_Up, Qt::Key_Return}
                                         << int(Picker::Choice::Paste) << 1;
    QTest::newRow("Alt+3 picks the third row")
        << "" << QList<int> {int(Qt::AltModifier) | Qt::Key_3} << int(Picker::Choice::Paste) << 0;
    QTest::newRow("Ctrl+S keeps a history text")
        << "noon" << QList<int> {int(Qt::ControlModifier) | Qt::Key_S} << int(Picker::Choice::Keep)
        << 1;
}

void PickerWindowTest::keysMoveAndChoose() {
    QFETCH(QString, typed);
    QFETCH(QList<int>, keys);
    QFETCH(int, choice);
    QFETCH(int, slot);
    Sample sample;
    Picker picker = sample.picker();
    TfrmPicker window(picker);
    const int result = runPicker(window, [&] {
        QLineEdit *search = searchOf(window);
        QTest::keyClicks(search, typed);
        for (const int key : keys)
            QTest::keyClick(search, Qt::Key(key & ~Qt::KeyboardModifierMask),
                            Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
    });
    QCOMPARE(result, int(QDialog::Accepted));
    QCOMPARE(int(picker.Chosen()), choice);
    // Checked before the slot is read, so a missing choice fails here instead of dereferencing
    // null.
    QVERIFY(picker.ChosenRow());
    QCOMPARE(picker.ChosenRow()->slot, slot);
}

void PickerWindowTest::deleteTakesAHistoryRowOutOnlyAtTheEndOfTheText() {
    Sample sample;
    Picker picker = sample.picker();
    TfrmPicker window(picker);
    runWith(window, [&] {
        QLineEdit *search = searchOf(window);
        QTest::keyClicks(search, "noon");
        QTest::keyClick(search, Qt::Key_Home); // the list's first row; the caret stays
        // With the caret inside the text, Delete removes the "o" after position 1, giving "non",
        // and the history row is untouched.
        search->setCursorPosition(1);
        QTest::keyClick(search, Qt::Key_Delete); // deletes a letter of the text
        QCOMPARE(search->text(), QString("non"));
        QVERIFY(sample.history[1].Used);
        // setText leaves the caret at the end, so Delete now takes history slot 1 out through the
        // Sample's callback and the filter matches nothing.
        search->setText("noon");
        QTest::keyClick(search, Qt::Key_Delete);
        QVERIFY(!sample.history[1].Used);
        QCOMPARE(window.findChild<QListView *>("lvRows")->model()->rowCount(), 0);
        QCOMPARE(currentRow(window), -1);
        QTest::keyClick(search, Qt::Key_Return); // nothing left to choose: stays open
        QVERIFY(window.isVisible());
        // No row was chosen, so the loop is ended by hand.
        window.reject();
    });
}

void PickerWindowTest::closesWhenAnotherWindowTakesTheKeyboard() {
    Sample sample;
    Picker picker = sample.picker();
    TfrmPicker window(picker);
    const int result = runPicker(window, [&] {
        // Losing activation closes the window as Rejected with no choice made.
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(&window, &deactivate);
    });
    QCOMPARE(result, int(QDialog::Rejected));
    QCOMPARE(picker.Chosen(), Picker::Choice::None);
}

void PickerWindowTest::theModelKeepsTheItemModelRules() {
    Sample sample;
    Picker picker = sample.picker();
    PickerListModel model(picker);
    // The tester checks the model's answers now and again on every later change, such as the reset
    // below, and reports failures through Qt Test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(model.rowCount(), 22);
    QCOMPARE(model.data(model.index(0), Qt::DisplayRole).toString(), QString("meeting at noon"));
    QCOMPARE(model.data(model.index(0), PickerListModel::SourceRole).toString(), QString("History"));
    // SourceRole gives "History" for history rows and an entry's category for the rest.
    QCOMPARE(model.data(model.index(2), PickerListModel::SourceRole).toString(), QString("Work"));
    picker.SetFilter("2019");
    // Reset is called after the filter changes; "2019" then matches only Invoice 2019.
    model.Reset();
    QCOMPARE(model.rowCount(), 1);
}

int main(int argc, char **argv) {
    return fern::test::runGuiTest<PickerWindowTest>(argc, argv);
}

#include "picker_test.moc"
