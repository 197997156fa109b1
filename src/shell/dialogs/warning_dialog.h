#pragma once

#include <QDialog>

namespace fern {

// TfrmDLGWarning: a message with a picture, the title shown twice (title bar and
// in large red letters) and a Close button.
class TfrmDLGWarning : public QDialog {
    Q_OBJECT
public:
    TfrmDLGWarning(const QString &title, const QString &message, QWidget *parent = nullptr);
};

void ShowWarning(const QString &title, const QString &message);
// The same warning without a modal loop: it stays until closed while everything
// else goes on. Returns the window, which deletes itself when closed.
TfrmDLGWarning *PostWarning(const QString &title, const QString &message);

} // namespace fern
