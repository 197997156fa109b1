#pragma once

#include <string>

namespace fern {

class Desktop;
struct AppSettings;

// The program's voice on the tray: balloons, the icon's hint and the caption of
// the menu's first item, which names the open library.
class Notifier {
public:
    Notifier(Desktop &desktop, const AppSettings &settings);

    // An ordinary balloon, shown only while ShowNotifiers is on.
    void ShowNotifier(const std::string &title, const std::string &message);
    // A balloon with the warning icon, always shown.
    void ShowAlertNotifier(const std::string &title, const std::string &message);

    void SetTrayHint(const std::string &hint);
    // "fernNest", the file's name without its folder, "Left Click for Menu".
    void UpdateTrayHint(const std::string &fileName);

    // mnuFilename: the open library's name, or "Untitled".
    void SetFileNameCaption(const std::string &caption);
    const std::string &FileNameCaption() const { return m_fileNameCaption; }
    // The caption for the current library, as every tick refreshes it.
    void RefreshFileNameCaption();

private:
    Desktop &m_desktop;
    const AppSettings &m_settings;
    std::string m_fileNameCaption = "&Untitled";
};

} // namespace fern
