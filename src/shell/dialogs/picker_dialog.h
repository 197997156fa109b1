#pragma once

#include <QAbstractListModel>
#include <QDialog>

class QLabel;
class QLineEdit;
class QListView;
class QPlainTextEdit;

namespace fern {

class Picker;

// The picker's rows as Qt's views read them: labels are made only for the rows
// on screen, so 100,000 entries cost nothing to show.
class PickerListModel : public QAbstractListModel {
    Q_OBJECT
public:
    // The row's origin ("History" or the entry's category), for the painter.
    static constexpr int SourceRole = Qt::UserRole + 1;

    explicit PickerListModel(Picker &picker, QObject *parent = nullptr);
    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The rows have changed as a whole (a new filter, a row removed).
    void Reset();

private:
    Picker &m_picker;
};

// A small window by the mouse pointer: a search field that keeps the keyboard,
// the rows below it and a preview of the selected row's text. Enter pastes,
// Shift+Enter copies, Alt+1 to Alt+9 paste the first nine rows, Delete takes a
// history row out, Ctrl+S keeps a history text as an entry, and Escape or a
// click elsewhere closes it.
class TfrmPicker : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPicker(Picker &picker, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void filter(const QString &text);
    void showPreview();
    void choose(int row, int how);
    int currentRow() const;
    void moveTo(int row);
    // Places the window by the pointer, wholly on the pointer's screen.
    void placeByPointer();

    Picker &m_picker;
    PickerListModel *m_model = nullptr;
    QLineEdit *m_search = nullptr;
    QListView *m_list = nullptr;
    QPlainTextEdit *m_preview = nullptr;
    QLabel *m_count = nullptr;
};

} // namespace fern
