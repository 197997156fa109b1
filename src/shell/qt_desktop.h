#pragma once

#include "dialogs/desktop.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QAction;
class QSystemTrayIcon;

namespace fern {

// The desktop as Qt gives it: the clipboard, the tray icon's balloons and hint,
// the message dialogs, the file choosers, the event loop and the clock.
class QtDesktop : public QObject, public Desktop {
    Q_OBJECT
public:
    explicit QtDesktop(QSystemTrayIcon &trayIcon);

    std::string ClipboardText() override;
    bool ClipboardIsSecret() override;
    bool ClipboardMayHaveChanged() override { return !m_changesReported || m_changed; }
    void SetClipboardText(const std::string &text) override;
    void ShowBalloon(const std::string &title, const std::string &message,
                     BalloonIcon icon) override;
    void SetTrayHint(const std::string &hint) override;
    void SetFileNameCaption(const std::string &caption) override;
    int AskQuestion(const std::string &message) override;
    void ShowWarning(const std::string &title, const std::string &message) override;
    void PostWarning(const std::string &kind, const std::string &title,
                     const std::string &message) override;
    void ShowMessage(const std::string &message) override;
    std::string InputText(const std::string &caption, const std::string &prompt,
                          const std::string &initial) override;
    std::optional<std::string> ChooseFileToOpen(const std::string &folder,
                                                const std::string &filter) override;
    std::optional<std::string> ChooseFileToSave(const std::string &folder,
                                                const std::string &filter,
                                                const std::string &defaultExtension) override;
    std::optional<std::string> ChooseFolder(const std::string &folder) override;
    int RunEntryEditor(EntryEditor &editor) override;
    int RunListManager(ListManager &manager) override;
    int RunViewer(Viewer &viewer) override;
    int RunSearchQuery(SearchQuery &query) override;
    int RunSearchResults(SearchResults &results) override;
    int RunSettings(SettingsEditor &editor) override;
    int RunMojoTagEditor(MojoTagEditor &editor) override;
    int RunAutoChangeManager(AutoChangeManager &manager) override;
    int RunAbout(About &about) override;
    int RunHelpViewer(HelpViewer &viewer) override;
    void ProcessEvents() override;
    TimePoint Now() override;

    // mnuFilename as last set, and the menu item that shows it while the menu is open.
    QString FileNameCaption() const { return m_fileNameCaption; }
    void SetFileNameAction(QAction *action) { m_fileNameAction = action; }

    // Message texts break lines with "\n\r"; on screen each break is one line feed.
    static QString DisplayText(const std::string &text);
    // "Name|*.a;*.b|Other|*" as Qt's "Name (*.a *.b);;Other (*)".
    static QString QtFilter(const std::string &filter);

private:
    QSystemTrayIcon &m_trayIcon;
    QString m_fileNameCaption = "&Untitled";
    QPointer<QAction> m_fileNameAction;
    // Kinds of posted warning whose window is open.
    QSet<QString> m_postedKinds;
    // Where the platform reports every change of the clipboard (X11, through
    // XFixes), a poll with no change reported since the last read takes the
    // text read then instead of transferring it from its owner again.
    void readClipboard();
    bool m_changesReported = false;
    bool m_changed = true;
    std::string m_clipboardText;
    bool m_clipboardSecret = false;
};

} // namespace fern
