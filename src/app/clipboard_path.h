#pragma once

// Which way the clipboard is watched in this session, chosen once at start-up
// before the GUI toolkit picks its platform.

#include <string>

namespace fern {

enum class ClipboardPath {
    X11, // Qt on xcb: XFixes reports every change (an X session, or XWayland)
    DataControl, // the Wayland data-control protocol, whatever Qt runs on
    Qt, // through the platform the user set for Qt (offscreen, a test's)
    None, // changes cannot be seen here; the rest of the program still works
};

struct SessionFacts {
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string x11Display; // DISPLAY
    std::string qtPlatform; // QT_QPA_PLATFORM, as the user set it
    std::string userChoice; // FERNNEST_CLIPBOARD: "x11", "data-control" or empty
    bool dataControl = false; // the compositor offers a data-control manager
};

struct ClipboardChoice {
    ClipboardPath path = ClipboardPath::None;
    // Qt must run on xcb: set QT_QPA_PLATFORM before the application exists.
    bool forceXcb = false;
    // For --diagnose, and for the warning when the path is None.
    std::string why;
};

ClipboardChoice ChooseClipboardPath(const SessionFacts &facts);

// One line for --diagnose: the path and why.
std::string DescribeClipboardChoice(const ClipboardChoice &choice);

} // namespace fern
