#pragma once

#include <QDialog>

class QComboBox;
class QHBoxLayout;
class QPushButton;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class QTimer;

namespace fern {

class EntryEditor;

// The entry editor's window over its model: the controls write into the model as
// they change (the text box when the dialog closes), and the refresh timer
// brings the caption, OK and the wrap button up to date.
class TfrmDLGEntry : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDLGEntry(EntryEditor &editor, QWidget *parent = nullptr);

    // The refresh, run four times a second.
    void tmrUpdateTimer();

private:
    void buildToolBar(QWidget *parent, QHBoxLayout *row);
    void fillCategories();
    void insertAtCaret(const QString &text);
    void setWordWrap(bool on);

    EntryEditor &m_editor;
    QLineEdit *m_title = nullptr;
    QComboBox *m_category = nullptr;
    QLineEdit *m_tags = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QToolButton *m_wordWrap = nullptr;
    QPushButton *m_ok = nullptr;
    QTimer *m_update = nullptr;
};

} // namespace fern
