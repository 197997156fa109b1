/*
 * Asks for one line of text in a fixed-size dialog with OK and Cancel, started from InputText,
 * which parents it to the current modal dialog.
 */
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
    // An empty caption shows the application's name.
    setWindowTitle(caption.isEmpty() ? QApplication::applicationName() : caption);
    m_input = new QLineEdit(initial, this);
    m_input->setObjectName("txtInput");
    // An empty prompt shows " Enter Text:   ". Any other prompt gets one leading space and two
    // trailing spaces.
    QLabel *label = RowLabel(prompt.isEmpty() ? QString(" Enter Text:   ") : " " + prompt + "  ", this, m_input);
    label->setObjectName("StaticText1");
    auto *panel1 = new QHBoxLayout;
    panel1->addWidget(label);
    panel1->addWidget(m_input, 1);

    QDialogButtonBox *buttonPanel
        = ButtonPanel(this, QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(panel1);
    layout->addWidget(buttonPanel);
    m_input->setFocus();
    // 421 × 65 is the designed size. OpenAtSize may open it larger.
    OpenAtSize(this, QSize(421, 65));
}

QString TfrmDLGInput::text() const {
    return m_input->text();
}

QString InputText(const QString &caption, const QString &prompt, const QString &initial) {
    TfrmDLGInput dialog(caption, prompt, initial, ModalParent());
    // Cancel and OK with an empty box both return the empty text.
    return dialog.exec() == QDialog::Accepted ? dialog.text() : QString();
}

} // namespace fern
