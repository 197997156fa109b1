#include "shell/dialogs/warning_dialog.h"
#include "shell/dialogs/dialog_parts.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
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
    setFixedSize(438, 170);

    auto *pnlImage = new QWidget(this);
    pnlImage->setObjectName("pnlImage");
    pnlImage->setFixedWidth(128);
    auto *imgWarning = new QLabel(pnlImage);
    imgWarning->setObjectName("imgWarning");
    imgWarning->setAlignment(Qt::AlignCenter);
    imgWarning->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(128, 128));
    auto *imageLayout = new QVBoxLayout(pnlImage);
    imageLayout->setContentsMargins(0, 0, 0, 0);
    imageLayout->addWidget(imgWarning);

    auto *stTitle = new QLabel(title, this);
    stTitle->setObjectName("stTitle");
    stTitle->setAlignment(Qt::AlignCenter);
    stTitle->setFixedHeight(21);
    QFont bold = stTitle->font();
    bold.setBold(true);
    stTitle->setFont(bold);
    stTitle->setStyleSheet("color: red;");

    auto *memMSG = new QPlainTextEdit(this);
    memMSG->setObjectName("memMSG");
    memMSG->setReadOnly(true);
    memMSG->setFrameShape(QFrame::NoFrame);
    memMSG->setFocusPolicy(Qt::NoFocus);
    memMSG->setStyleSheet("background: white;");
    QFont font = memMSG->font();
    font.setPixelSize(13);
    memMSG->setFont(font);
    memMSG->setPlainText(message);

    auto *panel2 = new QVBoxLayout;
    panel2->addWidget(stTitle);
    panel2->addWidget(memMSG);
    auto *top = new QHBoxLayout;
    top->addWidget(pnlImage);
    top->addLayout(panel2);

    QDialogButtonBox *buttonPanel = ButtonPanel(this, QDialogButtonBox::Close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttonPanel);
    buttonPanel->button(QDialogButtonBox::Close)->setFocus();
}

void ShowWarning(const QString &title, const QString &message) {
    TfrmDLGWarning dialog(title, message, ModalParent());
    dialog.exec();
}

} // namespace fern

namespace fern {

TfrmDLGWarning *PostWarning(const QString &title, const QString &message) {
    auto *dialog = new TfrmDLGWarning(title, message);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setModal(false);
    dialog->show();
    return dialog;
}

} // namespace fern
