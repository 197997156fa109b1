/*
 * Tests the About dialog's update check and link opening, the update options in the settings, and
 * how the help viewer finds its pages and routes link clicks. About is built on a FakeDesktop that
 * records warnings, and on a callback that collects each address About would open, so tests read
 * outcomes from that list and from UpdatesPage(). A check runs as CheckStarted, then
 * CheckSucceeded with the descriptor text or CheckFailed with a reason.
 */
#include "dialogs/about.h"
#include "dialogs/help_viewer.h"
#include "fake_desktop.h"
#include "library/app_settings.h"
#include "library/ini_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fern {
namespace {

using test::WriteWholeFile;

// desktop is declared before about, so About is built with a desktop that already exists; the
// callback captures this and appends to this fixture's opened list.
struct AboutFixture {
    test::FakeDesktop desktop;
    std::vector<std::string> opened;
    // The three settings are the update host, the app address used when the descriptor gives none,
    // and the feedback mail address.
    About about {desktop,
                 {"updates.example.org", "https://default.example.org", "me@example.org"},
                 [this](const std::string &address) { opened.push_back(address); }};
};

TEST(AboutTest, DescriptorAddressFollowsTheHostSetting) {
    test::FakeDesktop desktop;
    const struct {
        const char *host;
        std::optional<std::string> address;
    } cases[] = {
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"updates.example.org", "https://updates.example.org/files/fernNest.orreryUDF"},
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/files/fernNest.orreryUDF"},
        {"HTTPS://secure.example.org", "HTTPS://secure.example.org/files/fernNest.orreryUDF"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(About(desktop, {c.host, "", ""}, {}).DescriptorAddress(), c.address) << c.host;
}

// The colour is Green only when Version equals FileVersion(); any other value, older included, is
// Red. The direct download button needs a URL key, and a missing AppURL falls back to the
// configured default.
TEST(AboutTest, CheckOutcomes) {
    const std::string current = FileVersion();
    const struct {
        const char *name;
        std::string descriptor;
        About::VersionColour colour;
        bool download, direct, appButton;
        std::string appURL;
    } cases[] = {
        {"same version",
         "[Header]\r\nVersion=" + current + "\r\nAppURL=https://app.example.org\r\n",
         About::VersionColour::Green, false, false, true, "https://app.example.org"},
        {"an older version counts too",
         "[Header]\r\nVersion=0.0.1.0\r\nURL=https://dl.example.org/x\r\n",
         About::VersionColour::Red, true, true, true, "https://default.example.org"},
        {"missing keys give the defaults", "[Other]\r\nx=1\r\n", About::VersionColour::Red, true,
         false, true, "https://default.example.org"},
    };
    for (const auto &c : cases) {
        // A fresh fixture per case keeps one check's state out of the next.
        AboutFixture f;
        f.about.CheckStarted();
        f.about.CheckSucceeded(c.descriptor);
        const About::Updates &page = f.about.UpdatesPage();
        EXPECT_FALSE(page.checking) << c.name;
        EXPECT_EQ(page.colour, c.colour) << c.name;
        EXPECT_EQ(page.btnDownload, c.download) << c.name;
        EXPECT_EQ(page.btnDirectDownload, c.direct) << c.name;
        EXPECT_EQ(page.btnAppURL, c.appButton) << c.name;
        EXPECT_EQ(page.appURL, c.appURL) << c.name;
    }
    // Count=2 takes keys 1 and 2 from [ReleaseNotes], each followed by kLineBreak, so the notes
    // end with a break.
    AboutFixture f;
    f.about.CheckSucceeded(
        "[Header]\r\nVersion=9\r\n[ReleaseNotes]\r\nCount=2\r\n1=one\r\n2=two\r\n");
    EXPECT_EQ(f.about.UpdatesPage().internetVersion, "9");
    EXPECT_EQ(f.about.UpdatesPage().releaseNotes,
              "one" + std::string(kLineBreak) + "two" + std::string(kLineBreak));
}

// The failure overwrites the earlier success: no version is claimed, all three buttons are hidden,
// the reason goes into the notes and one warning is shown.
TEST(AboutTest, AFailedCheckClaimsNoVersionAndSaysWhy) {
    AboutFixture f;
    f.about.CheckSucceeded("[Header]\r\nVersion=9\r\nURL=https://dl.example.org\r\n");
    f.about.CheckFailed("Connection refused");
    const About::Updates &page = f.about.UpdatesPage();
    EXPECT_EQ(page.internetVersion, "unknown");
    EXPECT_EQ(page.colour, About::VersionColour::Black);
    EXPECT_FALSE(page.btnDownload || page.btnDirectDownload || page.btnAppURL);
    EXPECT_NE(page.releaseNotes.find("Connection refused"), std::string::npos);
    ASSERT_EQ(f.desktop.warnings.size(), 1u);
    EXPECT_EQ(f.desktop.warnings[0].title, "Download Error!");
}

// URL names a local program, so neither download button opens it, and the file: link is not opened
// either. The only address passed on is AppURL, with its spaces trimmed and its upper-case scheme
// accepted.
TEST(AboutTest, OnlyWebAddressesFromTheDescriptorAreOpened) {
    AboutFixture f;
    f.about.CheckSucceeded(
        "[Header]\r\nVersion=9\r\nURL=/usr/bin/xterm\r\nAppURL= HTTPS://app.example.org \r\n");
    f.about.btnDirectDownloadClick(); // a local program: never
    f.about.btnDownloadClick();
    f.about.OpenLink("file:///etc/passwd");
    EXPECT_EQ(f.opened, std::vector<std::string> {"HTTPS://app.example.org"});
}

// Subject and body are percent-encoded: a space becomes %20, a comma %2C, ! becomes %21 and a line
// feed %0A. The subject is prefixed with fernNest Feedback_.
TEST(AboutTest, FeedbackMailEncodesSubjectAndBody) {
    AboutFixture f;
    EXPECT_EQ(f.about.FeedbackAddress("It works, mostly!", "line 1\nline 2"),
              "mailto:me@example.org?subject=fernNest%20Feedback_It%20works%2C%20mostly%21"
              "&body=line%201%0Aline%202");
    f.about.SpeedButton1Click("x", "");
    ASSERT_EQ(f.opened.size(), 1u);
    EXPECT_TRUE(f.opened[0].starts_with("mailto:me@example.org?"));
}

// The three update options are taken from [Options] on read, but a write into an empty store adds
// neither UpdateHost nor FeedbackEMail.
TEST(AboutTest, UpdateSettingsAreReadAndNeverWritten) {
    IniStore store
        = IniStore::FromBytes("[Options]\r\nUpdateHost=u.example.org\r\nAppURL=https://a\r\n"
                              "FeedbackEMail=f@example.org\r\n");
    AppSettings settings;
    ConfigLists lists;
    ReadAppSettings(store, settings, lists);
    EXPECT_EQ(settings.UpdateHost, "u.example.org");
    EXPECT_EQ(settings.AppURL, "https://a");
    EXPECT_EQ(settings.FeedbackEMail, "f@example.org");
    IniStore fresh = IniStore::FromBytes("");
    WriteAppSettings(fresh, settings, lists);
    EXPECT_EQ(fresh.ToBytes().find("UpdateHost"), std::string::npos);
    EXPECT_EQ(fresh.ToBytes().find("FeedbackEMail"), std::string::npos);
    // The store keeps what it had: a write of the options leaves them in place.
    WriteAppSettings(store, settings, lists);
    EXPECT_EQ(store.ReadString("Options", "UpdateHost", ""), "u.example.org");
}

// HelpFolders gets the program's folder with a trailing slash. The installed copy under
// ../share/fernNest/Help is found while it is the only one; a Help folder beside the program wins
// once it has an index.
TEST(HelpViewerTest, FindsTheHelpBesideTheProgramThenInstalled) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.file("prefix/bin"));
    std::filesystem::create_directories(dir.file("prefix/share/fernNest/Help"));
    WriteWholeFile(dir.file("prefix/share/fernNest/Help/index.html"), "<p>installed</p>");
    const StringList folders = HelpFolders(dir.file("prefix/bin/"));
    EXPECT_EQ(FindHelpIndex(folders), dir.file("prefix/share/fernNest/Help/index.html"));
    std::filesystem::create_directories(dir.file("prefix/bin/Help"));
    WriteWholeFile(dir.file("prefix/bin/Help/index.html"), "<p>beside</p>");
    EXPECT_EQ(FindHelpIndex(folders), dir.file("prefix/bin/Help/index.html"));
    EXPECT_FALSE(FindHelpIndex({dir.file("nowhere/")}));
}

// Relative image paths resolve against the folder of the page in view, while absolute ones pass
// through unchanged.
TEST(HelpViewerTest, LinksAndPictures) {
    test::TempDir dir;
    std::filesystem::create_directories(dir.file("Help/images"));
    const std::string index = dir.file("Help/index.html");
    WriteWholeFile(index, "<a href=\"tray.html\">tray</a>");
    WriteWholeFile(dir.file("Help/tray.html"), "<p>tray</p>");
    std::vector<std::string> opened;
    HelpViewer viewer("fernNest :: Help", index,
                      [&opened](const std::string &address) { opened.push_back(address); });

    EXPECT_EQ(viewer.ImagePath("images/menu.png"), dir.file("Help/images/menu.png"));
    EXPECT_EQ(viewer.ImagePath("/usr/share/pixmaps/x.png"), "/usr/share/pixmaps/x.png");

    // Web and mail links go to the system, in any letter case; the page stays.
    EXPECT_FALSE(viewer.htmViewerHotClick("HTTPS://EXAMPLE.ORG/"));
    EXPECT_FALSE(viewer.htmViewerHotClick("mailto:me@example.org"));
    EXPECT_EQ(opened, (std::vector<std::string> {"HTTPS://EXAMPLE.ORG/", "mailto:me@example.org"}));
    EXPECT_EQ(viewer.Document(), index);
    // A missing page changes nothing; a sibling page, with or without a part, opens.
    EXPECT_FALSE(viewer.htmViewerHotClick("missing.html"));
    EXPECT_FALSE(viewer.htmViewerHotClick("#top"));
    // The part after # is dropped from the returned path, and the opened page becomes Document().
    EXPECT_EQ(viewer.htmViewerHotClick("tray.html#menu"), dir.file("Help/tray.html"));
    EXPECT_EQ(viewer.Document(), dir.file("Help/tray.html"));
    // ../Help/index.html is resolved from tray.html's folder and comes back equal to index, so the
    // path is normalised rather than joined as text.
    EXPECT_EQ(viewer.htmViewerHotClick("../Help/index.html"), index);
}

} // namespace
} // namespace fern
