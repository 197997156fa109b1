/*
 * Checks how the clipboard mechanism is chosen from facts about the session, and the one-line
 * diagnosis that names the choice. SessionFacts are given positionally; as the case names show,
 * they hold the Wayland and X display names, the Qt platform the user set, the path the user asked
 * for, and whether data control is available. The table covers automatic choices and explicit
 * requests, including requests the session cannot meet.
 */
#include "app/clipboard_path.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

// forceXcb is the expected flag for pushing Qt onto xcb, which the table sets only where X11 is
// chosen and no Qt platform was set.
struct PathCase {
    const char *name;
    SessionFacts facts;
    ClipboardPath path;
    bool forceXcb;
};

TEST(ClipboardPathTest, ChosenFromTheSession) {
    // Data control wins when present unless the user asks otherwise; without it X11 is used if an
    // X display exists and Qt is not forced onto Wayland; a request the session cannot meet yields
    // None, never a fallback.
    const PathCase cases[] = {
        {"x11 session", {"", ":0", "", "", false}, ClipboardPath::X11, true},
        {"x11 session, xcb set by the user", {"", ":0", "xcb", "", false}, ClipboardPath::X11, false},
        {"wayland with data control", {"wayland-0", "", "", "", true}, ClipboardPath::DataControl, false},
        {"data control wins over XWayland", {"wayland-0", ":0", "", "", true},
         ClipboardPath::DataControl, false},
        {"data control whatever Qt runs on", {"wayland-0", ":0", "wayland", "", true},
         ClipboardPath::DataControl, false},
        {"GNOME: no data control, XWayland", {"wayland-0", ":0", "", "", false}, ClipboardPath::X11, true},
        {"no data control, Qt forced onto Wayland", {"wayland-0", ":0", "wayland", "", false},
         ClipboardPath::None, false},
        {"no data control, no XWayland", {"wayland-0", "", "", "", false}, ClipboardPath::None, false},
        {"no display at all", {"", "", "", "", false}, ClipboardPath::None, false},
        {"a test's offscreen platform", {"", ":0", "offscreen", "", false}, ClipboardPath::Qt, false},
        {"the user asks for X11 on Wayland", {"wayland-0", ":0", "", "x11", true}, ClipboardPath::X11, true},
        {"the user asks for X11 without X", {"wayland-0", "", "", "x11", true}, ClipboardPath::None, false},
        {"the user asks for data control it lacks", {"wayland-0", ":0", "", "data-control", false},
         ClipboardPath::None, false},
        {"the user asks for data control on X11", {"", ":0", "", "data-control", false},
         ClipboardPath::None, false},
    };
    for (const PathCase &c : cases) {
        const ClipboardChoice choice = ChooseClipboardPath(c.facts);
        EXPECT_EQ(choice.path, c.path) << c.name;
        EXPECT_EQ(choice.forceXcb, c.forceXcb) << c.name;
        // Every choice, None included, must carry a reason for the diagnosis.
        EXPECT_FALSE(choice.why.empty()) << c.name;
    }
}

TEST(ClipboardPathTest, DiagnosisNamesThePathAndWhy) {
    const std::string line = DescribeClipboardChoice(ChooseClipboardPath({"wayland-0", "", "", "", false}));
    // A Wayland session with neither data control nor an X display: the line starts with the path
    // and its reason names XWayland.
    EXPECT_EQ(line.rfind("clipboard: none (", 0), 0u) << line;
    EXPECT_NE(line.find("XWayland"), std::string::npos) << line;
}

} // namespace
} // namespace fern
