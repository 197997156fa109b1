#pragma once

// The program in a home folder of its own (its configuration under home/config),
// a scripted desktop and the main object: the fixture that tests of commands and
// ticks derive from.

#include "app/tfrm_main.h"
#include "library/entry_table.h"
#include "fake_desktop.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

namespace fern::test {

// Another start of the program in the same home (a restart, a second login).
struct Program {
    FakeDesktop desktop;
    TfrmMain main {desktop, DateTimeFormats("en_GB")};
};

class ProgramTest : public testing::Test {
protected:
    // File inclusion moves the current folder to the library's: it comes back.
    ~ProgramTest() override { std::filesystem::current_path(m_cwd); }

    // A tick that finds the text on the clipboard.
    void copy(const std::string &text) {
        desktop.clipboard = text;
        main.tmrClipTimer();
    }
    // Ticks as the shell does while a save or another wait is under way: a save
    // whose file is already renamed may still be uncollected, and a change made
    // then waits for that collection.
    bool settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (main.HasPendingWork()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            main.tmrClipTimer();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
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

    // The titles of the entries in slot order; the slot of the first with a title.
    StringList titles() const {
        StringList result;
        for (int i = 0; i < EntryTable::kSlotCount; ++i) {
            if (main.Entries()[i].InUse())
                result.emplace_back(main.Entries()[i].Title());
        }
        return result;
    }
    int slotTitled(std::string_view title) const {
        for (int i = 0; i < EntryTable::kSlotCount; ++i) {
            if (main.Entries()[i].InUse() && main.Entries()[i].Title() == title)
                return i;
        }
        return -1;
    }

    TempDir home;
    ScopedEnv homeEnv {"HOME", home.path()};
    ScopedEnv configEnv {"XDG_CONFIG_HOME", home.file("config")};
    ScopedEnv stateEnv {"XDG_STATE_HOME", home.file("state")};
    FakeDesktop desktop;
    TfrmMain main {desktop, DateTimeFormats("en_GB")};
    std::string libraryFile;

private:
    std::filesystem::path m_cwd = std::filesystem::current_path();
};

} // namespace fern::test
