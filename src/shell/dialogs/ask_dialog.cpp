/*
 * Builds two question dialogs and a helper that runs one. TfrmAsk shows a centred, read-only
 * message above a Yes/No row and ends with mrYes, mrNo or mrCancel. Which one depends on whether a
 * button, Escape or the close box ended it. ChoiceBox puts caller-given buttons on a QMessageBox
 * and reports the pressed one by position. AskQuestion runs TfrmAsk modally over the active modal
 * window and returns exec's result.
 */
#include "shell/dialogs/ask_dialog.h"

#include "dialogs/prompts.h"
#include "shell/dialogs/dialog_parts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QTextEdit>
#include <QVBoxLayout>

namespace fern {

TfrmAsk::TfrmAsk(const QString &message, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmAsk");
    setWindowTitle("Question");

    auto *panel2 = new QWidget(this);
    panel2->setObjectName("Panel2");
    panel2->setAutoFillBackground(true);
    panel2->setBackgroundRole(QPalette::Base);
    QTextEdit *memo = MessageText(message, 440, panel2);
    memo->setObjectName("Memo1");
    // The alignment is merged into every block after the text is set, so each paragraph of a
    // multi-line message is centred, not just the first.
    QTextCursor cursor(memo->document());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignCenter);
    cursor.mergeBlockFormat(centred);
    auto *memoLayout = new QVBoxLayout(panel2);
    memoLayout->setContentsMargins(4, 4, 4, 4);
    memoLayout->addWidget(memo);

    auto *panel1 = new QFrame(this);
    panel1->setObjectName("Panel1");
    auto *yes
        = new QPushButton(style()->standardIcon(QStyle::SP_DialogYesButton), tr("&Yes"), panel1);
    yes->setObjectName("BitBtn1");
    yes->setDefault(true);
    auto *no = new QPushButton(style()->standardIcon(QStyle::SP_DialogNoButton), tr("&No"), panel1);
    no->setObjectName("BitBtn2");
    auto *buttons = new QHBoxLayout(panel1);
    buttons->addWidget(yes);
    buttons->addStretch();
    buttons->addWidget(no);
    connect(yes, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(no, &QPushButton::clicked, this, [this] { done(mrNo); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel2, 1);
    layout->addWidget(panel1);
    yes->setFocus();
    // 457x122 is the starting size; OpenAtSize grows it if the layout needs more, for example for
    // a long message.
    OpenAtSize(this, QSize(457, 122));
}

void TfrmAsk::keyPressEvent(QKeyEvent *event) {
    if (event->key() == Qt::Key_Escape) {
        done(mrNo); // No is the cancel button
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmAsk::reject() {
    done(mrCancel);
}

ChoiceBox::ChoiceBox(const QString &title, const QString &message, const QStringList &buttons,
                     QWidget *parent)
    : QMessageBox(QMessageBox::Question, title, message, QMessageBox::NoButton, parent) {
    setObjectName("frmChoice");
    for (const QString &text : buttons)
        m_buttons.push_back(addButton(text, QMessageBox::AcceptRole));
    // With an empty list no default button is set, and only Escape or the close box can end the
    // box.
    if (!m_buttons.isEmpty())
        setDefaultButton(static_cast<QPushButton *>(m_buttons.front()));
    // A hidden cancel button takes Escape and the close box.
    QPushButton *none = addButton(QMessageBox::Cancel);
    none->hide();
    setEscapeButton(none);
}

int ChoiceBox::Chosen() const {
    // After Escape or the close box, clickedButton is the hidden Cancel, which is not in
    // m_buttons, so indexOf gives -1. With buttons {"Keep", "Drop"} and Drop pressed, the result
    // is 1.
    return static_cast<int>(m_buttons.indexOf(clickedButton()));
}

int AskQuestion(const QString &message) {
    // The parent is whatever modal window is active at the time, or none.
    TfrmAsk dialog(message, ModalParent());
    return dialog.exec();
}

} // namespace fern
