/*
 * Decides how clipboard changes will be watched in this session from environment facts, and turns
 * that decision into one diagnostic line. ChooseClipboardPath first honours an explicit
 * FERNNEST_CLIPBOARD choice. It then honours a Qt platform that is neither xcb nor wayland,
 * prefers Wayland data control, then X11 directly or through XWayland, and otherwise returns None
 * with a reason. Every X11 outcome passes through ThroughX11, which refuses a user-set non-xcb Qt
 * platform.
 */
#include "app/clipboard_path.h"

namespace fern {
namespace {

bool StartsWith(const std::string &text, const char *start) {
    // rfind starting at position 0 can only match at index 0, so this is a prefix test: "xcb" and
    // "xcb-anything" both pass.
    return text.rfind(start, 0) == 0;
}

ClipboardChoice ThroughX11(const SessionFacts &facts, std::string why) {
    // A platform the user set that is not xcb would not see XFixes' reports.
    if (!facts.qtPlatform.empty() && !StartsWith(facts.qtPlatform, "xcb"))
        return {ClipboardPath::None, false,
                "QT_QPA_PLATFORM=" + facts.qtPlatform
                    + " keeps fernNest off X11, and Qt's own platform sees the clipboard only "
                      "while a fernNest window has the keyboard; unset QT_QPA_PLATFORM"};
    // forceXcb is true only when the user set no platform. A platform the user did set already
    // starts with "xcb" here, so nothing needs forcing.
    return {ClipboardPath::X11, facts.qtPlatform.empty(), std::move(why)};
}

} // namespace

ClipboardChoice ChooseClipboardPath(const SessionFacts &facts) {
    const bool wayland = !facts.waylandDisplay.empty();
    const bool x11 = !facts.x11Display.empty();
    if (facts.userChoice == "x11") {
        if (!x11)
            return {ClipboardPath::None, false,
                    "FERNNEST_CLIPBOARD=x11 asks for X11, and DISPLAY is not set"};
        return ThroughX11(facts, "X11, as FERNNEST_CLIPBOARD=x11 asks");
    }
    // When the requested protocol is present, nothing returns here. The data-control branch below
    // then picks it, because the Qt-platform branch applies only when userChoice is empty.
    if (facts.userChoice == "data-control" && !(wayland && facts.dataControl))
        return {ClipboardPath::None, false,
                "FERNNEST_CLIPBOARD=data-control asks for Wayland data control, and "
                    + std::string(wayland ? "the compositor does not offer it"
                                          : "WAYLAND_DISPLAY is not set")};
    // A platform of the user's that is neither X11 nor Wayland (offscreen, for
    // tests): the clipboard is Qt's own there.
    if (!facts.qtPlatform.empty() && !StartsWith(facts.qtPlatform, "xcb")
        && !StartsWith(facts.qtPlatform, "wayland") && facts.userChoice.empty())
        return {ClipboardPath::Qt, false, "Qt's " + facts.qtPlatform + " platform, as QT_QPA_PLATFORM says"};
    // Data control is preferred even when XWayland is also available, since it needs no xcb
    // platform for Qt.
    if (wayland && facts.dataControl)
        return {ClipboardPath::DataControl, false,
                "Wayland data control: every change is reported, without a window"};
    if (wayland && x11)
        return ThroughX11(facts, "X11 through XWayland: this compositor offers no data-control "
                                 "protocol");
    if (wayland)
        return {ClipboardPath::None, false,
                "this Wayland session offers neither the data-control protocol nor XWayland, and "
                "a program without a focused window cannot see the clipboard otherwise"};
    if (x11)
        return ThroughX11(facts, "X11: XFixes reports every change");
    return {ClipboardPath::None, false, "no display: neither WAYLAND_DISPLAY nor DISPLAY is set"};
}

// Every enumerator is handled. For example, {X11, true, "X11: XFixes reports every change"} gives
// "clipboard: x11 (X11: XFixes reports every change)".
std::string DescribeClipboardChoice(const ClipboardChoice &choice) {
    const char *name = "none";
    switch (choice.path) {
    case ClipboardPath::X11:
        name = "x11";
        break;
    case ClipboardPath::DataControl:
        name = "data-control";
        break;
    case ClipboardPath::Qt:
        name = "qt";
        break;
    case ClipboardPath::None:
        break;
    }
    return std::string("clipboard: ") + name + " (" + choice.why + ")";
}

} // namespace fern
