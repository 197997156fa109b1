/*
 * Implements the Desktop interface on Qt. Clipboard and paste calls go straight to the objects
 * given at construction, and the tray icon shows balloons and the hint. Messages, questions, file
 * choices and the program's own dialogs run modally over ModalParent(). Message texts pass through
 * DisplayText so each line break shows as a single line feed, and file filters pass through
 * QtFilter. PostWarning moves itself onto the object's thread before it shows anything, and keeps
 * at most one open window per kind.
 */
#include "shell/qt_desktop.h"

#include "shell/dialogs/ask_dialog.h"
#include "shell/dialogs/dialog_parts.h"
#include "shell/dialogs/input_dialog.h"
#include "shell/dialogs/warning_dialog.h"
#include "shell/utf8.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QSystemTrayIcon>
#include <QThread>

namespace fern {
namespace {

// Balloons stay this long, as far as the desktop lets them.
constexpr int kBalloonMilliseconds = 750;

} // namespace

// The three references are kept, not owned, so the tray icon, clipboard and paster must outlive
// this object.
QtDesktop::QtDesktop(QSystemTrayIcon &trayIcon, Clipboard &clipboard, Paster &paster)
    : m_trayIcon(trayIcon)
    , m_clipboard(clipboard)
    , m_paster(paster) { }

void QtDesktop::ShowBalloon(const std::string &title, const std::string &message,
                            BalloonIcon icon) {
    // Only Warning maps to a Qt icon; any other BalloonIcon shows none.
    m_trayIcon.showMessage(fromUtf8(title), fromUtf8(message),
                           icon == BalloonIcon::Warning ? QSystemTrayIcon::Warning
                                                        : QSystemTrayIcon::NoIcon,
                           kBalloonMilliseconds);
}

void QtDesktop::SetTrayHint(const std::string &hint) {
    m_trayIcon.setToolTip(fromUtf8(hint));
}

int QtDesktop::AskQuestion(const std::string &message) {
    return fern::AskQuestion(DisplayText(message));
}

int QtDesktop::AskChoice(const std::string &title, const std::string &message,
                         const std::vector<std::string> &buttons) {
    QStringList texts;
    for (const std::string &text : buttons)
        texts.push_back(fromUtf8(text));
    ChoiceBox box(fromUtf8(title), DisplayText(message), texts, ModalParent());
    box.exec();
    return box.Chosen();
}

void QtDesktop::ShowWarning(const std::string &title, const std::string &message) {
    fern::ShowWarning(fromUtf8(title), DisplayText(message));
}

void QtDesktop::PostWarning(const std::string &kind, const std::string &title,
                            const std::string &message) {
    // Called from a thread other than this object's, the call is queued to that thread's event
    // loop with copies of the strings and returns at once, because Qt widgets must be made on the
    // GUI thread.
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, kind, title, message] { PostWarning(kind, title, message); },
            Qt::QueuedConnection);
        return;
    }
    const QString key = fromUtf8(kind);
    // A second warning of a kind whose window is still open is dropped. The key is freed when that
    // window is destroyed, so the next warning of the kind shows again.
    if (m_postedKinds.contains(key))
        return;
    m_postedKinds.insert(key);
    QDialog *window = fern::PostWarning(fromUtf8(title), DisplayText(message));
    connect(window, &QObject::destroyed, this, [this, key] { m_postedKinds.remove(key); });
}

void QtDesktop::ShowMessage(const std::string &message) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), DisplayText(message),
                    QMessageBox::Ok, ModalParent());
    box.exec();
}

std::string QtDesktop::InputText(const std::string &caption, const std::string &prompt,
                                 const std::string &initial) {
    return toUtf8(fern::InputText(fromUtf8(caption), fromUtf8(prompt), fromUtf8(initial)));
}

std::optional<std::string> QtDesktop::ChooseFileToOpen(const FileChoice &choice) {
    const QString chosen = QFileDialog::getOpenFileName(
        ModalParent(), fromUtf8(choice.title), fromUtf8(choice.folder), QtFilter(choice.filter));
    if (chosen.isEmpty())
        return std::nullopt;
    return toUtf8(chosen);
}

std::optional<std::string> QtDesktop::ChooseFileToSave(const FileChoice &choice) {
    QFileDialog dialog(ModalParent(), fromUtf8(choice.title), fromUtf8(choice.folder),
                       QtFilter(choice.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // A default extension given as ".txt" becomes "txt", the form setDefaultSuffix expects.
    QString suffix = fromUtf8(choice.defaultExtension);
    if (suffix.startsWith('.'))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    // A cancelled dialog and an empty selection both give nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return toUtf8(dialog.selectedFiles().constFirst());
}

std::optional<std::string> QtDesktop::ChooseFolder(const std::string &title,
                                                   const std::string &folder) {
    const QString chosen
        = QFileDialog::getExistingDirectory(ModalParent(), fromUtf8(title), fromUtf8(folder));
    if (chosen.isEmpty())
        return std::nullopt;
    return toUtf8(chosen);
}

int QtDesktop::runDialog(std::type_index type, void *model) {
    // Any result but Accepted, a rejected dialog included, maps to mrCancel.
    return m_views.Run(type, model, ModalParent()) == QDialog::Accepted ? mrOK : mrCancel;
}

void QtDesktop::ProcessEvents() {
    QCoreApplication::processEvents();
}

TimePoint QtDesktop::Now() {
    return std::chrono::system_clock::now();
}

QString QtDesktop::DisplayText(const std::string &text) {
    QString display = fromUtf8(text);
    // The order matters. Replacing "\n\r" first turns "a\n\rb" into "a\nb". Done later, the lone
    // "\r" would become a second line feed, giving "a\n\nb".
    display.replace("\n\r", "\n");
    display.replace("\r\n", "\n");
    display.replace('\r', '\n');
    return display;
}

QString QtDesktop::QtFilter(const std::string &filter) {
    // "Name|patterns|Name|patterns": each pair one Qt filter, patterns split by ";".
    const QStringList parts = fromUtf8(filter).split('|');
    // With no "|", the whole string goes to Qt as it is, and an empty filter stays empty.
    if (parts.size() < 2)
        return parts.value(0);
    QStringList filters;
    // Parts are taken two at a time, and a trailing name with no patterns is dropped. For example,
    // "Text|*.txt;*.log|All|*" gives "Text (*.txt *.log);;All (*)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters.append(parts[i] + " (" + patterns + ")");
    }
    return filters.join(";;");
}

} // namespace fern
