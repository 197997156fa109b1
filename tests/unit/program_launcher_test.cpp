/*
 * Tests turning a stored command list into launch steps and running those steps away from the
 * caller, with failures reported as warnings on the fake desktop. Steps run in list order. A
 * RunToEnd step finishes before the next step starts, and a step that cannot start is named in a
 * warning. WaitUntilIdle lets a test look at results only after the queued steps are done.
 */
#include "app/program_launcher.h"
#include "fake_desktop.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

using Kind = LaunchStep::Kind;
using test::TempDir;

TEST(PlanCommandListTest, LinesBecomeSteps) {
    TempDir home;
    test::WriteWholeFile(home.file("doc.txt"), "x");
    // The expected steps show how each line is read. "program|arguments" gives Start. Two
    // separators give RunToEnd, with the first two fields joined as "cmd/c" and the trailing space
    // gone. Quotes are stripped. An existing file or folder gives Open. A line with no arguments,
    // an empty line and a missing path give no step.
    const std::vector<LaunchStep> steps = PlanCommandList({
        "notepad.exe|c:\\a.txt",
        "cmd|/c |dir",
        "'quoted'|\"arg\"",
        "lonely|",
        "",
        home.file("doc.txt"),
        home.path(),
        home.file("missing.txt"),
    });
    const std::vector<LaunchStep> expected = {
        {Kind::Start, {"notepad.exe", "c:\\a.txt"}},
        {Kind::RunToEnd, {"cmd/c", "dir"}},
        {Kind::Start, {"quoted", "arg"}},
        {Kind::Open, {home.file("doc.txt")}},
        {Kind::Open, {home.path()}},
    };
    EXPECT_EQ(steps, expected);
}

TEST(ProgramLauncherTest, StepsRunInOrderAwayFromTheCaller) {
    TempDir home;
    test::WriteWholeFile(home.file("source"), "payload");
    test::FakeDesktop desktop;
    ProgramLauncher launcher(desktop);
    // The second step finds the first one's file only when it waited for it.
    launcher.Run({{Kind::RunToEnd, {"cp", home.file("source"), home.file("middle")}},
                  {Kind::RunToEnd, {"mv", home.file("middle"), home.file("final")}}});
    launcher.WaitUntilIdle();
    EXPECT_EQ(test::ReadWholeFile(home.file("final")), "payload");
    EXPECT_TRUE(desktop.warnings.empty());
}

TEST(ProgramLauncherTest, WhatCannotStartIsNamedInAWarning) {
    test::FakeDesktop desktop;
    ProgramLauncher launcher(desktop);
    // Both steps fail, and each failure gives its own warning, in step order. A failing Start does
    // not stop the RunToEnd after it.
    launcher.Run({{Kind::Start, {"no-such-program-here", "x"}},
                  {Kind::RunToEnd, {"/nonexistent/tool", "-v"}}});
    launcher.WaitUntilIdle();
    ASSERT_EQ(desktop.warnings.size(), 2u);
    EXPECT_NE(desktop.warnings[0].message.find("no-such-program-here"), std::string::npos);
    EXPECT_NE(desktop.warnings[1].message.find("/nonexistent/tool"), std::string::npos);
}

TEST(ProgramLauncherTest, AProgramThatDoesNotEndDoesNotHoldTheCaller) {
    test::FakeDesktop desktop;
    {
        ProgramLauncher launcher(desktop);
        // Returns at once; the run goes on after the launcher is gone and reports nothing.
        launcher.Run({{Kind::RunToEnd, {"sleep", "2"}}, {Kind::Start, {"no-such-program", ""}}});
    }
    EXPECT_TRUE(desktop.warnings.empty());
}

} // namespace
} // namespace fern
