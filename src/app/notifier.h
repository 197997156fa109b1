#pragma once

#include <string>

namespace fern {

class TrayVoice;
struct AppSettings;

// The program's voice on the tray: balloons and the icon's hint.
class Notifier {
public:
    Notifier(TrayVoice &tray, const AppSettings &settings);

    // An ordinary balloon, shown only while ShowNotifiers is on.
    void ShowNotifier(const std::string &title, const std::string &message);
    // The confirmation of a command that put the text on the clipboard, which the
    // poll then finds as a change: that change is not announced over it.
    void ConfirmClipboardWrite(const std::string &text, const std::string &title,
                               const std::string &message);
    // Whether a change to the text was confirmed already; the confirmation
    // counts once.
    bool TakeConfirmed(const std::string &text);
    // A balloon with the warning icon, always shown.
    void ShowAlertNotifier(const std::string &title, const std::string &message);

    void SetTrayHint(const std::string &hint);
    // "fernNest", the file's name without its folder, "Right Click for Menu".
    void UpdateTrayHint(const std::string &fileName);

private:
    TrayVoice &m_tray;
    const AppSettings &m_settings;
    std::string m_confirmedText;
    bool m_confirmed = false;
};

} // namespace fern
