#pragma once

#include <QDialog>

class QLineEdit;

namespace fern {

// TfrmDLGInput: a one-line prompt with OK (default) and Cancel.
class TfrmDLGInput : public QDialog {
    Q_OBJECT
public:
    TfrmDLGInput(const QString &caption, const QString &prompt, const QString &initial,
                 QWidget *parent = nullptr);
    QString text() const;

private:
    QLineEdit *m_input;
};

// The text as typed when the dialog is closed with OK; the empty text otherwise.
QString InputText(const QString &caption, const QString &prompt, const QString &initial);

} // namespace fern
