#pragma once

// The program in a home folder of its own (its configuration under home/config),
// a scripted desktop and the main object: the fixture that tests of commands and
// ticks derive from.

#include "app/tfrm_main.h"
#include "fake_desktop.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fern::test {

class ProgramTest : public testing::Test {
protected:
    // A tick that finds the text on the clipboard.
    void copy(const std::string &text) {
        desktop.clipboard = text;
        main.tmrClipTimer();
    }
    // Replaces the configuration file, making its folder first.
    void writeConfiguration(const std::string &text) {
        std::filesystem::create_directories(home.file("config/Fern"));
        WriteWholeFile(home.file("config/Fern/fernNest.cfg"), text);
    }

    // A library file in the home folder, named as the last one by a configuration
    // with the options (each "Key=value\r\n"), then start-up when asked.
    void openLibrary(const std::string &library, const std::string &options, bool start = true) {
        libraryFile = home.file("lib.fernNest");
        WriteWholeFile(libraryFile, library);
        writeConfiguration("[Options]\r\nLastFile=" + libraryFile + "\r\n" + options);
        if (start)
            main.FormCreate({});
    }

    TempDir home;
    ScopedEnv homeEnv {"HOME", home.path()};
    ScopedEnv configEnv {"XDG_CONFIG_HOME", home.file("config")};
    FakeDesktop desktop;
    TfrmMain main {desktop, DateTimeFormats("en_GB")};
    std::string libraryFile;
};

} // namespace fern::test
