#include "util/url.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

TEST(UrlTest, WhatIsAnAddressAndWhoOpensIt) {
    const struct {
        const char *address;
        const char *scheme;
        bool web; // About opens it
        bool launchable; // Launch URL opens it
        bool external; // the help viewer hands it to the system
    } cases[] = {
        {"http://example.org/a", "http", true, true, true},
        {"HTTPS://Example.org", "https", true, true, true},
        {"Http://mixed.case", "http", true, true, true},
        {"ftp://host/file", "ftp", false, true, true},
        {"FTPS://host", "ftps", false, true, true},
        {"mailto:a@b.c", "mailto", false, false, true},
        {"file:///etc/passwd", "file", false, false, false},
        {"steam://run/1", "steam", false, false, false},
        {"javascript:alert(1)", "javascript", false, false, false},
        {"http://", "http", false, false, true},
        {"http://a.org/x y", "http", false, false, true},
        {"http://a.org/\tx", "http", false, false, true},
        // A page of the help whose query names a scheme is still a page.
        {"x.html?q=http:", "", false, false, false},
        {"page.html#http://part", "", false, false, false},
        {"/usr/bin/xterm", "", false, false, false},
        {"1http://a", "", false, false, false},
        {"", "", false, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(UrlScheme(c.address), c.scheme) << c.address;
        EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;
        EXPECT_EQ(IsLaunchableUrl(c.address), c.launchable) << c.address;
        EXPECT_EQ(IsExternalLink(c.address), c.external) << c.address;
    }
}

} // namespace
} // namespace fern
