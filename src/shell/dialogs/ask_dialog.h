#pragma once

#include <QDialog>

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

} // namespace fern
