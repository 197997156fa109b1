#pragma once

#include <string>

namespace fern {

enum class BalloonIcon { None, Warning };

// What the program says through its tray icon.
class TrayVoice {
public:
    virtual ~TrayVoice() = default;

    // A tray balloon, shown for 750 ms; a new one replaces one still showing.
    virtual void ShowBalloon(const std::string &title, const std::string &message, BalloonIcon icon)
        = 0;
    // The tray icon's hint; lines separated by "\n".
    virtual void SetTrayHint(const std::string &hint) = 0;
};

} // namespace fern
