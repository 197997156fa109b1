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
    // A balloon with the warning icon, always shown.
    void ShowAlertNotifier(const std::string &title, const std::string &message);

    void SetTrayHint(const std::string &hint);
    // "fernNest", the file's name without its folder, "Right Click for Menu".
    void UpdateTrayHint(const std::string &fileName);

private:
    TrayVoice &m_tray;
    const AppSettings &m_settings;
};

} // namespace fern
