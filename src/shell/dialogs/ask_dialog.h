#pragma once

#include <QDialog>
#include <QMessageBox>
#include <QStringList>

class QTextEdit;

namespace fern {

// TfrmAsk: the Yes/No question. Yes is the default button (6), No the cancel
// button (7, also Escape); the close box gives Cancel (2).
class TfrmAsk : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAsk(const QString &message, QWidget *parent = nullptr);

    // The close box (and the system menu) give Cancel.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// Shows the question modally and returns its result unchanged.
int AskQuestion(const QString &message);

// A question with buttons of its own, the first the default; Escape and the
// close box answer none of them.
class ChoiceBox : public QMessageBox {
    Q_OBJECT
public:
    ChoiceBox(const QString &title, const QString &message, const QStringList &buttons,
              QWidget *parent = nullptr);
    // The index of the button pressed, or -1.
    int Chosen() const;

private:
    QList<QAbstractButton *> m_buttons;
};

} // namespace fern
