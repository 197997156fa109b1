// A window with a text field that has the keyboard, as a user's editor or terminal
// would: it prints its text on each change ("text:..."), for the end-to-end test
// of pasting from the picker.
//   paste_target [--terminal]
// With --terminal its window class is a terminal's: Ctrl+Shift+V pastes, and
// Ctrl+V is a key for the program inside (it prints "key:ctrl+v" and pastes nothing).

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcut>

#include <cstdio>

namespace {

class Field : public QLineEdit {
public:
    explicit Field(bool terminal)
        : m_terminal(terminal) { }

protected:
    void keyPressEvent(QKeyEvent *event) override {
        if (m_terminal && event->key() == Qt::Key_V) {
            if (event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)) {
                paste();
                return;
            }
            if (event->modifiers() == Qt::ControlModifier) {
                std::printf("key:ctrl+v\n");
                std::fflush(stdout);
                return;
            }
        }
        QLineEdit::keyPressEvent(event);
    }

private:
    bool m_terminal;
};

} // namespace

int main(int argc, char **argv) {
    const bool terminal = argc > 1 && QByteArray(argv[1]) == "--terminal";
    QApplication application(argc, argv);
    // The window class the window manager and the picker read.
    QApplication::setApplicationName(terminal ? "xterm" : "paste-target");
    Field field(terminal);
    field.setWindowTitle(terminal ? "paste target terminal" : "paste target");
    field.resize(400, 40);
    QObject::connect(&field, &QLineEdit::textChanged, [](const QString &text) {
        std::printf("text:%s\n", text.toUtf8().constData());
        std::fflush(stdout);
    });
    field.show();
    field.activateWindow();
    return application.exec();
}
