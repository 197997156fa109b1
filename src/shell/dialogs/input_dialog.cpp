#include "shell/dialogs/input_dialog.h"
#include "shell/dialogs/dialog_parts.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace fern {

TfrmDLGInput::TfrmDLGInput(const QString &caption, const QString &prompt, const QString &initial,
                           QWidget *parent)
    : QDialog(parent,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                  | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName("frmDLGInput");
    setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);
    setFixedSize(421, 65);

    auto *label
        = new QLabel(prompt.isEmpty() ? QString(" Enter Text:   ") : " " + prompt + "  ", this);
    label->setObjectName("StaticText1");
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFrameShape(QFrame::Box);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    m_input = new QLineEdit(initial, this);
    m_input->setObjectName("txtInput");
    auto *panel1 = new QHBoxLayout;
    panel1->addWidget(label);
    panel1->addWidget(m_input, 1);

    QDialogButtonBox *buttonPanel
        = ButtonPanel(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(panel1);
    layout->addWidget(buttonPanel);
    m_input->setFocus();
}

QString TfrmDLGInput::text() const {
    return m_input->text();
}

QString InputText(const QString &caption, const QString &prompt, const QString &initial) {
    TfrmDLGInput dialog(caption, prompt, initial, ModalParent());
    return dialog.exec() == QDialog::Accepted ? dialog.text() : QString();
}

} // namespace fern
