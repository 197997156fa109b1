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
    setFixedSize(457, 122);

    auto *panel2 = new QWidget(this);
    panel2->setObjectName("Panel2");
    panel2->setAutoFillBackground(true);
    panel2->setBackgroundRole(QPalette::Base);
    auto *memo = new QTextEdit(panel2);
    memo->setObjectName("Memo1");
    memo->setReadOnly(true);
    memo->setFrameShape(QFrame::NoFrame);
    memo->setFocusPolicy(Qt::NoFocus); // Enter reaches the default button
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont font("Arial");
    font.setPixelSize(13);
    memo->setFont(font);
    memo->setPlainText(message);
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
    panel1->setFrameShape(QFrame::Box);
    panel1->setFixedHeight(34);
    auto *yes
        = new QPushButton(style()->standardIcon(QStyle::SP_DialogYesButton), tr("&Yes"), panel1);
    yes->setObjectName("BitBtn1");
    yes->setFixedSize(75, 30);
    yes->setDefault(true);
    auto *no = new QPushButton(style()->standardIcon(QStyle::SP_DialogNoButton), tr("&No"), panel1);
    no->setObjectName("BitBtn2");
    no->setFixedSize(75, 30);
    auto *buttons = new QHBoxLayout(panel1);
    buttons->setContentsMargins(2, 1, 2, 1);
    buttons->addWidget(yes);
    buttons->addStretch();
    buttons->addWidget(no);
    connect(yes, &QPushButton::clicked, this, [this] { done(mrYes); });
    connect(no, &QPushButton::clicked, this, [this] { done(mrNo); });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panel2);
    layout->addWidget(panel1);
    yes->setFocus();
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

int AskQuestion(const QString &message) {
    TfrmAsk dialog(message, ModalParent());
    return dialog.exec();
}

} // namespace fern
