/*
 * Builds a fixed-size, always-on-top warning window: a 64-pixel warning picture from the current
 * style on the left, and on the right the title again in bold red above the message text, with a
 * Close button below that holds the focus. ShowWarning runs it modally over ModalParent() and
 * returns once it is closed. PostWarning makes a parentless, non-modal window that shows at once
 * and deletes itself when closed.
 */
#include "shell/dialogs/warning_dialog.h"
#include "shell/dialogs/dialog_parts.h"

#include <QPalette>

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace fern {

TfrmDLGWarning::TfrmDLGWarning(const QString &title, const QString &message, QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmDLGWarning");
    setWindowTitle(title);

    auto *pnlImage = new QWidget(this);
    pnlImage->setObjectName("pnlImage");
    auto *imgWarning = new QLabel(pnlImage);
    imgWarning->setObjectName("imgWarning");
    imgWarning->setAlignment(Qt::AlignCenter);
    imgWarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(64, 64));
    auto *imageLayout = new QVBoxLayout(pnlImage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    imageLayout->addWidget(imgWarning);

    auto *stTitle = new QLabel(title, this);
    stTitle->setObjectName("stTitle");
    stTitle->setAlignment(Qt::AlignCenter);
    QFont bold = stTitle->font();
    bold.setBold(true);
    stTitle->setFont(bold);
    // Red, a shade that reads on a light and on a dark window alike.
    QPalette red = stTitle->palette();
    // Lightness runs from 0 to 255, so a window colour below the midpoint counts as dark and gets
    // the lighter red.
    const bool dark = red.color(QPalette::Window).lightness() < 128;
    red.setColor(QPalette::WindowText, dark ? QColor(0xFF, 0x6B, 0x6B) : QColor(0xC0, 0x00, 0x00));
    stTitle->setPalette(red);

    QTextEdit *memMSG = MessageText(message, 340, this);
    memMSG->setObjectName("memMSG");

    auto *panel2 = new QVBoxLayout;
    panel2->addWidget(stTitle);
    panel2->addWidget(memMSG);
    auto *top = new QHBoxLayout;
    top->addWidget(pnlImage);
    top->addLayout(panel2);

    QDialogButtonBox *buttonPanel = ButtonPanel(this, QDialogButtonBox::Close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buttonPanel);
    // With focus on Close, Enter or Space dismisses the warning straight away.
    buttonPanel->button(QDialogButtonBox::Close)->setFocus();
    OpenAtSize(this, QSize(438, 170));
}

void ShowWarning(const QString &title, const QString &message) {
    // Lives on the stack: exec() blocks until the user closes it, and the window is destroyed on
    // return.
    TfrmDLGWarning dialog(title, message, ModalParent());
    dialog.exec();
}

} // namespace fern

namespace fern {

TfrmDLGWarning *PostWarning(const QString &title, const QString &message) {
    // Without a parent it is tied to no other window's lifetime; WA_DeleteOnClose frees it once it
    // is closed.
    auto *dialog = new TfrmDLGWarning(title, message);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    dialog->show();
    return dialog;
}

} // namespace fern
