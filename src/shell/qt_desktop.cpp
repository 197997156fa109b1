#include "shell/qt_desktop.h"

#include "shell/dialogs/about_dialog.h"
#include "shell/dialogs/ask_dialog.h"
#include "shell/dialogs/auto_change_dialog.h"
#include "shell/dialogs/entry_dialog.h"
#include "shell/dialogs/help_dialog.h"
#include "shell/dialogs/input_dialog.h"
#include "shell/dialogs/list_manager_dialog.h"
#include "shell/dialogs/mojo_dialog.h"
#include "shell/dialogs/search_dialogs.h"
#include "shell/dialogs/settings_dialog.h"
#include "shell/dialogs/viewer_dialog.h"
#include "shell/dialogs/warning_dialog.h"
#include "shell/utf8.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QSystemTrayIcon>
#include <QThread>

namespace fern {
namespace {

// The program's own dialogs: the view over its model, shown modally.
template<typename Dialog, typename Model> int runModal(Model &model) {
    Dialog dialog(model);
    return dialog.exec() == QDialog::Accepted ? mrOK : mrCancel;
}

// Balloons stay this long, as far as the desktop lets them.
constexpr int kBalloonMilliseconds = 750;

} // namespace

QtDesktop::QtDesktop(QSystemTrayIcon &trayIcon)
    : m_trayIcon(trayIcon)
    , m_changesReported(QGuiApplication::platformName() == "xcb") {
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            [this] { m_changed = true; });
}

void QtDesktop::readClipboard() {
    if (m_changesReported && !m_changed)
        return;
    m_changed = false;
    const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
    m_clipboardText = data ? toUtf8(data->text()) : std::string();
    m_clipboardSecret = data && data->data("x-kde-passwordManagerHint").trimmed() == "secret";
}

std::string QtDesktop::ClipboardText() {
    readClipboard();
    return m_clipboardText;
}

bool QtDesktop::ClipboardIsSecret() {
    readClipboard();
    return m_clipboardSecret;
}

void QtDesktop::SetClipboardText(const std::string &text) {
    QApplication::clipboard()->setText(fromUtf8(text), QClipboard::Clipboard);
}

void QtDesktop::ShowBalloon(const std::string &title, const std::string &message,
                            BalloonIcon icon) {
    m_trayIcon.showMessage(fromUtf8(title), fromUtf8(message),
                           icon == BalloonIcon::Warning ? QSystemTrayIcon::Warning
                                                        : QSystemTrayIcon::NoIcon,
                           kBalloonMilliseconds);
}

void QtDesktop::SetTrayHint(const std::string &hint) {
    m_trayIcon.setToolTip(fromUtf8(hint));
}

void QtDesktop::SetFileNameCaption(const std::string &caption) {
    m_fileNameCaption = fromUtf8(caption);
    if (m_fileNameAction)
        m_fileNameAction->setText(m_fileNameCaption);
}

int QtDesktop::AskQuestion(const std::string &message) {
    return fern::AskQuestion(DisplayText(message));
}

void QtDesktop::ShowWarning(const std::string &title, const std::string &message) {
    fern::ShowWarning(fromUtf8(title), DisplayText(message));
}

void QtDesktop::PostWarning(const std::string &kind, const std::string &title,
                            const std::string &message) {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, kind, title, message] { PostWarning(kind, title, message); },
            Qt::QueuedConnection);
        return;
    }
    const QString key = fromUtf8(kind);
    if (m_postedKinds.contains(key))
        return;
    m_postedKinds.insert(key);
    QDialog *window = fern::PostWarning(fromUtf8(title), DisplayText(message));
    connect(window, &QObject::destroyed, this, [this, key] { m_postedKinds.remove(key); });
}

void QtDesktop::ShowMessage(const std::string &message) {
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), DisplayText(message),
                    QMessageBox::Ok);
    box.exec();
}

std::string QtDesktop::InputText(const std::string &caption, const std::string &prompt,
                                 const std::string &initial) {
    return toUtf8(fern::InputText(fromUtf8(caption), fromUtf8(prompt), fromUtf8(initial)));
}

std::optional<std::string> QtDesktop::ChooseFileToOpen(const std::string &folder,
                                                       const std::string &filter) {
    const QString chosen
        = QFileDialog::getOpenFileName(nullptr, QString(), fromUtf8(folder), QtFilter(filter));
    if (chosen.isEmpty())
        return std::nullopt;
    return toUtf8(chosen);
}

std::optional<std::string> QtDesktop::ChooseFileToSave(const std::string &folder,
                                                       const std::string &filter,
                                                       const std::string &defaultExtension) {
    QFileDialog dialog(nullptr, QString(), fromUtf8(folder), QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    QString suffix = fromUtf8(defaultExtension);
    if (suffix.startsWith('.'))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return toUtf8(dialog.selectedFiles().constFirst());
}

std::optional<std::string> QtDesktop::ChooseFolder(const std::string &folder) {
    const QString chosen
        = QFileDialog::getExistingDirectory(nullptr, "Insert Directory Path", fromUtf8(folder));
    if (chosen.isEmpty())
        return std::nullopt;
    return toUtf8(chosen);
}

int QtDesktop::RunEntryEditor(EntryEditor &editor) {
    return runModal<TfrmDLGEntry>(editor);
}

int QtDesktop::RunListManager(ListManager &manager) {
    return runModal<TfrmDLGListManager>(manager);
}

int QtDesktop::RunViewer(Viewer &viewer) {
    return runModal<TfrmDLGView>(viewer);
}

int QtDesktop::RunSearchQuery(SearchQuery &query) {
    return runModal<TfrmDLGDoSearch>(query);
}

int QtDesktop::RunSearchResults(SearchResults &results) {
    return runModal<TfrmDLGSearchResults>(results);
}

int QtDesktop::RunSettings(SettingsEditor &editor) {
    return runModal<TfrmDLGSettings>(editor);
}

int QtDesktop::RunMojoTagEditor(MojoTagEditor &editor) {
    return runModal<TfrmDLGMojo>(editor);
}

int QtDesktop::RunAutoChangeManager(AutoChangeManager &manager) {
    return runModal<TfrmDLGAutoChange>(manager);
}

int QtDesktop::RunAbout(About &about) {
    return runModal<TfrmDLGAbout>(about);
}

int QtDesktop::RunHelpViewer(HelpViewer &viewer) {
    return runModal<TfrmDLGHTMLViewer>(viewer);
}

void QtDesktop::ProcessEvents() {
    QCoreApplication::processEvents();
}

TimePoint QtDesktop::Now() {
    return std::chrono::system_clock::now();
}

QString QtDesktop::DisplayText(const std::string &text) {
    QString display = fromUtf8(text);
    display.replace("\n\r", "\n");
    display.replace("\r\n", "\n");
    display.replace('\r', '\n');
    return display;
}

QString QtDesktop::QtFilter(const std::string &filter) {
    // "Name|patterns|Name|patterns": each pair one Qt filter, patterns split by ";".
    const QStringList parts = fromUtf8(filter).split('|');
    if (parts.size() < 2)
        return parts.value(0);
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(';', ' ');
        filters.append(parts[i] + " (" + patterns + ")");
    }
    return filters.join(";;");
}

} // namespace fern
