#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace fern {

class Viewer;

// The viewer's window over its model.
class TfrmDLGView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDLGView(Viewer &viewer, QWidget *parent = nullptr);

private:
    Viewer &m_viewer;
    QPlainTextEdit *m_text = nullptr;
};

} // namespace fern
