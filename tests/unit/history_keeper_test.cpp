/*
 * Tests the on-disk history: the encoding of a HistoryRing and its decoding, which returns nothing
 * for bytes it does not accept, and the HistoryKeeper that writes the ring when KeepHistory is on.
 * `start` writes a configuration with notifications, catcher and URL saving off, fixes the clock
 * and creates the main form. `tickUntilWritten` advances the fake clock one second per poll tick
 * until the program reports no pending work, within 20 seconds of real time. The keeper tests
 * cover restart, file permissions, secret copies, clearing, toggling the option and a damaged
 * file.
 */
#include "app/history_keeper.h"
#include "monitor/history_file.h"
#include "program_test.h"
#include "util/paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fern {
namespace {

using test::ReadWholeFile;
using test::WriteWholeFile;

TEST(HistoryFileTest, RoundTripKeepsSlotsLabelsLinesAndPosition) {
    HistoryRing ring;
    ring.Record("one line", "D1");
    ring.Record("two\nlines\n", "D2"); // a trailing break is an empty last line
    ring.Record("", "D3"); // an empty text
    // A tab, non-ASCII bytes and a line long enough to be cut in its label.
    ring.Record("tab\there \xE2\x82\xAC and a very long line that is cut in the label", "D4");
    // Removing slot 0 checks that a freed slot also survives the round trip.
    ring.Remove(0);
    const std::optional<HistoryRing> back = DecodeHistory(EncodeHistory(ring));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->HistoryIndex(), ring.HistoryIndex());
    EXPECT_EQ(back->PreviousHistoryText(), ring.PreviousHistoryText());
    // Every slot is compared, including unused ones.
    for (int slot = 0; slot < HistoryRing::kSlotCount; ++slot) {
        EXPECT_EQ((*back)[slot].Used, ring[slot].Used) << slot;
        EXPECT_EQ((*back)[slot].Label, ring[slot].Label) << slot;
        EXPECT_EQ((*back)[slot].Text.View().ToList(), ring[slot].Text.View().ToList()) << slot;
    }
    // An empty ring, before the first change.
    const std::optional<HistoryRing> empty = DecodeHistory(EncodeHistory(HistoryRing()));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->HistoryIndex(), -1);
}

TEST(HistoryFileTest, ForeignDamagedAndShortFilesAreRefused) {
    HistoryRing ring;
    ring.Record("kept text", "D");
    const std::string good = EncodeHistory(ring);
    // The replaced parts come from encoding one record: "kept text" has 9 bytes, so " 9\n" is its
    // size line, and 99999 claims more bytes than follow.
    const std::string cases[] = {
        "",
        "[Contents]\r\nCount=0\r\n", // a library, not a history
        good.substr(0, good.size() - 4), // cut short: no "end"
        good.substr(0, good.size() / 2),
        good + "x", // something after the end
        std::string(good).replace(good.find("index 0"), 7, "index 9999"), // outside the ring
        std::string(good).replace(good.find("slot 0 "), 7, "slot 1025 "),
        std::string(good).replace(good.find(" 9\n"), 3, " 99999\n"), // a size past the end
        std::string(good).replace(good.find("fernNest history 1"), 18, "fernNest history 2"),
    };
    // An empty optional converts to false.
    for (const std::string &bytes : cases)
        EXPECT_FALSE(DecodeHistory(bytes)) << bytes;
}

class HistoryKeeperTest : public test::ProgramTest {
protected:
    void start(const std::string &options) {
        writeConfiguration("[Options]\r\nNotify=0\r\nCatcher=0\r\nSaveURLS=0\r\n" + options);
        // A fixed start time, so time-driven writes depend only on the ticks below.
        desktop.SetNow(2026, 12, 16, 9, 0, 0);
        main.FormCreate({});
    }
    // Ticks, the clock going on, until the kept history has been written.
    void tickUntilWritten(test::Program *program = nullptr) {
        // Works on the fixture's program or on a second one.
        TfrmMain &m = program ? program->main : main;
        test::FakeDesktop &d = program ? program->desktop : desktop;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            // One second of fake time per tick lets writes that wait on the clock come due.
            d.now += std::chrono::seconds(1);
            m.tmrClipTimer();
            // No pending work means the history has been written, or deleted when the option is
            // off.
            if (!m.HasPendingWork())
                return;
            // A short real pause between ticks.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        } while (std::chrono::steady_clock::now() < deadline);
        // Still pending after 20 real seconds.
        FAIL() << "the history was not written";
    }
    std::string file() const { return HistoryKeeper::FileName(); }
};

TEST_F(HistoryKeeperTest, OffByDefaultNothingIsWritten) {
    start("");
    copy("a copy");
    tickUntilWritten();
    main.FormClose();
    // `start("")` leaves KeepHistory off, so the file never appears.
    EXPECT_FALSE(FileExists(file()));
}

TEST_F(HistoryKeeperTest, CopiesSurviveARestartOwnerOnly) {
    start("KeepHistory=1\r\n");
    copy("first");
    copy("second\nline");
    tickUntilWritten();
    ASSERT_TRUE(FileExists(file()));
    // Only the owner may read or write the file.
    EXPECT_EQ(std::filesystem::status(file()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    copy("third"); // written at the end, not yet by a tick
    main.FormClose();

    // A second program reads the file the first one wrote on close.
    test::Program restarted;
    restarted.main.FormCreate({});
    const HistoryRing &history = restarted.main.History();
    // Index 2 is the third copy, written only at close.
    EXPECT_EQ(history.HistoryIndex(), 2);
    // "second\nline" comes back as two lines in slot 1.
    EXPECT_EQ(history[1].Text.View().ToList(), (StringList {"second", "line"}));
    EXPECT_EQ(history[2].Label, main.History()[2].Label);
    EXPECT_EQ(history.PreviousHistoryText(), main.History().PreviousHistoryText());
    // The next copy goes on after the kept ones.
    restarted.desktop.clipboard = "fourth";
    restarted.main.tmrClipTimer();
    // The next copy lands in the slot after the kept ones.
    EXPECT_EQ(restarted.main.History().HistoryIndex(), 3);
}

TEST_F(HistoryKeeperTest, ASecretNeverReachesTheFile) {
    start("KeepHistory=1\r\n");
    // Marks the next copy as a secret text on the clipboard.
    desktop.clipboardSecret = true;
    copy("hunter2-password");
    desktop.clipboardSecret = false;
    copy("plain");
    main.FormClose();
    const std::string kept = ReadWholeFile(file());
    // The secret text is absent, while the plain copy that followed is kept.
    EXPECT_EQ(kept.find("hunter2"), std::string::npos);
    EXPECT_NE(kept.find("plain"), std::string::npos);
}

TEST_F(HistoryKeeperTest, ClearHistoryEmptiesTheFileAtOnce) {
    start("KeepHistory=1\r\n");
    copy("cleared one");
    copy("cleared two");
    tickUntilWritten();
    // Confirms the clear-history question.
    desktop.answers = {mrYes};
    // No tick follows: the file is expected to be rewritten by the command itself.
    main.Run(MenuCommand::ToolsClearHistory);
    const std::string bytes = ReadWholeFile(file());
    const std::optional<HistoryRing> kept = DecodeHistory(bytes);
    ASSERT_TRUE(kept);
    // No slot is in use after clearing.
    for (int slot = 0; slot < HistoryRing::kSlotCount; ++slot)
        EXPECT_FALSE((*kept)[slot].Used);
    // Not even as the text last seen.
    EXPECT_EQ(bytes.find("cleared"), std::string::npos) << bytes;
}

TEST(HistoryFileTest, ARemovedSlotsTextStaysOffTheDisk) {
    HistoryRing ring;
    ring.Record("private text", "D1");
    ring.Record("later", "D2");
    // `rfind(text, 0) == 0` checks that the previous text begins with the first record.
    ASSERT_EQ(ring.PreviousHistoryText().rfind("private text", 0), 0u);
    EXPECT_NE(EncodeHistory(ring).find("private text"), std::string::npos);
    ring.Remove(0);
    // After the slot is removed, its text is gone from the encoding, even as the previous text.
    EXPECT_EQ(EncodeHistory(ring).find("private text"), std::string::npos);
}

TEST_F(HistoryKeeperTest, TurningTheOptionOffDeletesTheFileAndOnWritesIt) {
    start("KeepHistory=1\r\n");
    copy("kept");
    tickUntilWritten();
    ASSERT_TRUE(FileExists(file()));
    const_cast<AppSettings &>(main.Settings()).KeepHistory = false; // as the settings dialog does
    // With the option off, the pending work is deleting the file.
    tickUntilWritten();
    EXPECT_FALSE(FileExists(file()));
    const_cast<AppSettings &>(main.Settings()).KeepHistory = true;
    tickUntilWritten();
    EXPECT_TRUE(FileExists(file()));
}

TEST_F(HistoryKeeperTest, ADamagedFileIsMovedAsideAndNamed) {
    std::filesystem::create_directories(ExtractFilePath(file()));
    // A file that starts like a history but is cut short.
    WriteWholeFile(file(), "fernNest history 1\nindex 3\nprevious 999\ncut");
    start("KeepHistory=1\r\n");
    // One warning, naming the damaged file's path.
    ASSERT_EQ(desktop.warnings.size(), size_t(1));
    EXPECT_NE(desktop.warnings[0].message.find(file()), std::string::npos);
    // The history starts empty instead of taking anything from the damaged file.
    EXPECT_EQ(main.History().HistoryIndex(), -1);
    bool aside = false;
    for (const auto &item : std::filesystem::directory_iterator(ExtractFilePath(file()))) {
        // The damaged file is moved aside under a name starting "history.damaged-", keeping its
        // bytes.
        if (item.path().filename().string().starts_with("history.damaged-")) {
            aside = true;
            EXPECT_EQ(ReadWholeFile(item.path().string()),
                      "fernNest history 1\nindex 3\nprevious 999\ncut");
        }
    }
    EXPECT_TRUE(aside);
    copy("new");
    main.FormClose();
    // After a new copy and close, a file that decodes is written again.
    EXPECT_TRUE(DecodeHistory(ReadWholeFile(file())));
}

} // namespace
} // namespace fern
