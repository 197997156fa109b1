#pragma once

#include <QDialog>

#include <functional>

class QListWidget;
class QPlainTextEdit;
class QSplitter;

namespace fern {

class MojoTagEditor;

// The custom Mojo tag editor: the names at the left, the edited tag's text at
// the right, a splitter between them.
class TfrmDLGMojo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDLGMojo(MojoTagEditor &editor, QWidget *parent = nullptr);
    void accept() override;

private:
    // Hands the text to the model, runs the command, and shows the outcome.
    void run(const std::function<int(int)> &command);
    void display(int selected);

    MojoTagEditor &m_editor;
    QSplitter *m_split = nullptr;
    QListWidget *m_tags = nullptr;
    QPlainTextEdit *m_text = nullptr;
};

} // namespace fern
