#pragma once

#include "dialogs/desktop.h"
#include "shell/dialogs/dialog_views.h"

#include <QObject>
#include <QSet>
#include <QString>

class QSystemTrayIcon;

namespace fern {

// The desktop as Qt gives it: the tray icon's balloons and hint, the message
// dialogs, the file choosers, the program's dialogs, the event loop and the
// clock. The clipboard and the paster are the ones given, so that the session's
// way of reaching them (X11, or Wayland data control) is chosen outside.
class QtDesktop : public QObject, public Desktop {
    Q_OBJECT
public:
    QtDesktop(QSystemTrayIcon &trayIcon, Clipboard &clipboard, Paster &paster);

    std::string ClipboardText() override { return m_clipboard.ClipboardText(); }
    bool ClipboardIsSecret() override { return m_clipboard.ClipboardIsSecret(); }
    std::optional<uint64_t> ClipboardChangeCount() override {
        return m_clipboard.ClipboardChangeCount();
    }
    void SetClipboardText(const std::string &text) override { m_clipboard.SetClipboardText(text); }
    PasteTarget KeyboardWindow() override { return m_paster.KeyboardWindow(); }
    bool CanPaste() override { return m_paster.CanPaste(); }
    void PasteInto(const PasteTarget &target, PasteKeystroke keystroke) override {
        m_paster.PasteInto(target, keystroke);
    }
    void ShowBalloon(const std::string &title, const std::string &message,
                     BalloonIcon icon) override;
    void SetTrayHint(const std::string &hint) override;
    int AskQuestion(const std::string &message) override;
    int AskChoice(const std::string &title, const std::string &message,
                  const std::vector<std::string> &buttons) override;
    void ShowWarning(const std::string &title, const std::string &message) override;
    void PostWarning(const std::string &kind, const std::string &title,
                     const std::string &message) override;
    void ShowMessage(const std::string &message) override;
    std::string InputText(const std::string &caption, const std::string &prompt,
                          const std::string &initial) override;
    std::optional<std::string> ChooseFileToOpen(const FileChoice &choice) override;
    std::optional<std::string> ChooseFileToSave(const FileChoice &choice) override;
    std::optional<std::string> ChooseFolder(const std::string &title,
                                            const std::string &folder) override;
    void ProcessEvents() override;
    TimePoint Now() override;

    // Message texts break lines with "\n\r"; on screen each break is one line feed.
    static QString DisplayText(const std::string &text);
    // "Name|*.a;*.b|Other|*" as Qt's "Name (*.a *.b);;Other (*)".
    static QString QtFilter(const std::string &filter);

protected:
    int runDialog(std::type_index type, void *model) override;

private:
    QSystemTrayIcon &m_trayIcon;
    Clipboard &m_clipboard;
    Paster &m_paster;
    DialogViews m_views;
    // Kinds of posted warning whose window is open.
    QSet<QString> m_postedKinds;
};

} // namespace fern
