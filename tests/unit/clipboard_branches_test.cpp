#include "app/tfrm_main.h"
#include "fake_desktop.h"
#include "program_test.h"
#include "library/entry_table.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fern {
namespace {

using test::ScopedEnv;
using test::TempDir;
using test::WriteWholeFile;

// The program started on a library file, with the options of a test.
class BranchesTest : public test::ProgramTest {
protected:
    // The options, and lists as whole sections of the configuration file.
    void start(const std::string &options, const std::string &library = "[Contents]\r\nCount=0\r\n",
               const std::string &lists = "") {
        writeConfiguration("[Options]\r\n" + options + lists);
        libraryFile = home.file("lib.fernNest");
        WriteWholeFile(libraryFile, library);
        main.FormCreate({libraryFile});
        desktop.balloons.clear();
        desktop.ClearLog();
    }
    void writeRules(const StringList &items) {
        IniStore store(libraryFile);
        WriteCountedList(store, "AutoChange", items);
        store.Flush();
    }
};

constexpr const char *kOnlyUrls = "Notify=0\r\nCatcher=0\r\n";
constexpr const char *kOnlyCatcher = "Notify=0\r\nSaveURLS=0\r\nKeywords=\r\n";

TEST_F(BranchesTest, UrlIsCollectedOnceWhateverItsCase) {
    start(kOnlyUrls);
    copy("Read http://example.org/a please");
    EXPECT_EQ(main.Lists().URLList, StringList {"http://example.org/a"});
    ASSERT_EQ(desktop.balloons.size(), 1u);
    EXPECT_EQ(desktop.balloons[0].title, "fernNest");
    EXPECT_EQ(desktop.balloons[0].message, "URL Added : \nhttp://example.org/a");
    copy("other");
    copy("HTTP://EXAMPLE.ORG/A");
    EXPECT_EQ(main.Lists().URLList.size(), 1u);
    EXPECT_EQ(desktop.balloons.size(), 1u);
}

TEST_F(BranchesTest, UrlBalloonFollowsTheChangeBalloon) {
    start("Catcher=0\r\n");
    copy("http://a.org");
    ASSERT_EQ(desktop.balloons.size(), 2u);
    EXPECT_EQ(desktop.balloons[0].message, "05/03/2024 09:07:03\nClipboard Changed");
    EXPECT_EQ(desktop.balloons[1].message, "URL Added : \nhttp://a.org");
}

TEST_F(BranchesTest, SaveUrlsOffStillRecordsHistory) {
    start("Notify=0\r\nCatcher=0\r\nSaveURLS=0\r\n");
    copy("http://a.org");
    EXPECT_TRUE(main.Lists().URLList.empty());
    EXPECT_EQ(main.History().HistoryIndex(), 0);
}

constexpr const char *kKeywords = "[Keywords]\r\nCount=2\r\n1=invoice\r\n2=order\r\n";
constexpr const char *kEmptyLibrary = "[Contents]\r\nCount=0\r\n";

class CatcherTest : public BranchesTest {
protected:
    void SetUp() override { start(""); }
    void start(const std::string &options, const std::string &library = kEmptyLibrary) {
        BranchesTest::start(options + "Notify=0\r\nSaveURLS=0\r\nShowNotifiers=0\r\n", library,
                            kKeywords);
    }
};

class CaseSensitiveCatcherTest : public CatcherTest {
protected:
    void SetUp() override { start("CatcherCaseSensitive=1\r\n"); }
};

TEST_F(CatcherTest, CaughtTextBecomesAnEntryAndIsSaved) {
    copy("INVOICE 42");
    ASSERT_EQ(titles(), StringList {"Keyword: [invoice] Auto Added (09:07:03) - INVOICE 42"});
    const ClipEntry &entry = main.Entries()[0];
    EXPECT_EQ(entry.Type(), 1);
    EXPECT_EQ(entry.Clip().ToList(), StringList {"INVOICE 42"});
    EXPECT_EQ(entry.GUID().size(), 38u);
    // The alert shows even with ShowNotifiers off.
    ASSERT_EQ(desktop.balloons.size(), 1u);
    EXPECT_EQ(desktop.balloons[0].title, "Keyword Detected");
    EXPECT_EQ(desktop.balloons[0].message, "Keyword: [invoice] Detected, Entry Added!");
    EXPECT_EQ(desktop.balloons[0].icon, BalloonIcon::Warning);

    // Saved at once, and it comes back from the file.
    const std::string guid(entry.GUID());
    ASSERT_TRUE(main.LoadLibraryFile(libraryFile));
    EXPECT_EQ(main.Entries()[0].GUID(), guid);
    EXPECT_EQ(main.Entries()[0].Clip().ToList(), StringList {"INVOICE 42"});
}

TEST_F(CatcherTest, TextTheLibraryHoldsIsNotCaughtAgain) {
    copy("invoice 7");
    copy("something else");
    copy("invoice 7");
    copy("INVOICE 7 \r\n");
    EXPECT_EQ(titles().size(), 1u);
}

TEST_F(CaseSensitiveCatcherTest, CaseSensitiveMatching) {
    copy("INVOICE 42");
    EXPECT_TRUE(titles().empty());
    copy("invoice 42");
    EXPECT_EQ(titles().size(), 1u);
}

TEST_F(CatcherTest, TwoKeywordsOneEntryTitledAfterTheFirst) {
    copy("order for invoice 9");
    ASSERT_EQ(titles().size(), 1u);
    EXPECT_EQ(titles()[0].rfind("Keyword: [invoice]", 0), 0u);
}

TEST_F(CatcherTest, MultiLineTextIsCaughtOnce) {
    // Stored as lines, the text reads back with the platform's line break, which
    // is what other programs copy here: neither the second keyword nor a second
    // copy files it again.
    copy("invoice\norder");
    EXPECT_EQ(titles().size(), 1u);
    copy("something else");
    copy("invoice\norder\n");
    EXPECT_EQ(titles().size(), 1u);
}

TEST_F(CatcherTest, LongTextGetsAShortTitle) {
    copy("invoice " + std::string(22, 'x'));
    EXPECT_EQ(titles()[0],
              "Keyword: [invoice] Auto Added (09:07:03) - invoice " + std::string(17, 'x') + "...");
}

// A library whose 100,000 slots are all in use.
std::string fullLibrary() {
    std::string text = "[Contents]\r\nCount=100000\r\n";
    for (int i = 0; i < EntryTable::kSlotCount; ++i)
        text += std::to_string(i + 1) + "={G" + std::to_string(i) + "}\r\n";
    for (int i = 0; i < EntryTable::kSlotCount; ++i)
        text += "[{G" + std::to_string(i) + "}]\r\nTitle=e\r\n";
    return text;
}

TEST_F(CatcherTest, FullTableWarnsOnceWithoutWaitingAndSavesNothing) {
    start("", fullLibrary());
    const std::string before = test::ReadWholeFile(libraryFile);
    copy("invoice and order");
    copy("another invoice");
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_EQ(desktop.warnings[0].message, "Unable to assign, not enough id's available!");
    EXPECT_FALSE(desktop.warnings[0].kind.empty()); // posted: the poll goes on meanwhile
    desktop.openPostedKinds.clear(); // the user closed it
    copy("yet another invoice");
    EXPECT_EQ(desktop.warnings.size(), 1u); // still full: not told again
    EXPECT_EQ(test::ReadWholeFile(libraryFile), before);
    EXPECT_EQ(main.History().HistoryIndex(), 2);
}

TEST_F(CatcherTest, UntitledLibraryIsNotSaved) {
    main.FormCreate({}); // the last library of a first run does not exist yet
    copy("invoice 1");
    EXPECT_EQ(titles().size(), 1u);
    EXPECT_FALSE(test::PathExists(main.LibraryFileName()));
}

class AutoChangeEngineTest : public BranchesTest {
protected:
    void SetUp() override { start(""); }
    void start(const std::string &options) {
        BranchesTest::start(
            // The first line of a key wins: the test's options go first.
            options + "Notify=0\r\nSaveURLS=0\r\nCatcher=0\r\nAutoChange=1\r\n",
            "[Contents]\r\nCount=0\r\n[AutoChange]\r\nCount=2\r\n1=teh|the|||\r\n"
            "2=adn|and|||\r\n[MojoTags]\r\nCount=1\r\n1=sig\r\n[Mojo_sig]\r\nCount=1\r\n"
            "1=Regards\r\n",
            kKeywords);
    }
};

TEST_F(AutoChangeEngineTest, RewritesTheClipboardOnce) {
    copy("Teh teh adn");
    EXPECT_EQ(desktop.clipboard, "Teh the and");
    EXPECT_EQ(main.LastClipText(), "Teh the and");
    EXPECT_EQ(main.History()[0].Text.View().ToList(), StringList {"Teh teh adn"});
    ASSERT_EQ(desktop.balloons.size(), 1u); // two rules applied, one balloon
    EXPECT_EQ(desktop.balloons[0].title, "Auto Change");
    EXPECT_EQ(desktop.balloons[0].message, "Corrections Made.");
    main.tmrClipTimer(); // the rewrite is not a new change
    EXPECT_EQ(main.History().HistoryIndex(), 0);
}

TEST_F(AutoChangeEngineTest, CaseInsensitiveRules) {
    start("AutoChangeCaseSensitive=0\r\n");
    copy("Teh TEH");
    EXPECT_EQ(desktop.clipboard, "the the");
}

TEST_F(AutoChangeEngineTest, ClipboardIsWrittenEvenWhenNothingApplies) {
    copy("nothing to fix");
    EXPECT_EQ(desktop.log.back(), "SetClipboardText|nothing to fix");
    EXPECT_TRUE(desktop.balloons.empty());
}

TEST_F(AutoChangeEngineTest, MacroExpandsBuiltInAndCustomTags) {
    start("AutoChangeMacro=1\r\n");
    copy("#comma##SIG#");
    EXPECT_EQ(desktop.clipboard, ",Regards\n");
    EXPECT_TRUE(desktop.balloons.empty()); // expansion alone is no correction
}

TEST_F(AutoChangeEngineTest, RulesSavedLaterTakeEffectAtTheNextChange) {
    copy("teh");
    EXPECT_EQ(desktop.clipboard, "the");
    writeRules({"teh|THE|||"});
    copy("teh again");
    EXPECT_EQ(desktop.clipboard, "THE again");
}

TEST_F(AutoChangeEngineTest, SavingTheLibraryKeepsItsRules) {
    start("Catcher=1\r\n");
    copy("teh invoice"); // caught, saved, then rewritten
    EXPECT_EQ(desktop.clipboard, "the invoice");
    EXPECT_EQ(titles().size(), 1u);
    // The catch is saved in the background; the rewrite does not wait for it.
    EXPECT_TRUE(test::WaitForFile(libraryFile, [&](const std::string &) {
        return IniStore(libraryFile).ReadInteger("Contents", "Count", 0) == 1;
    }));
    const IniStore saved(libraryFile);
    EXPECT_EQ(saved.ReadString("AutoChange", "1", "-"), "teh|the|||");
}

TEST_F(AutoChangeEngineTest, NewLibraryHasNoRules) {
    desktop.chosenFiles = {std::nullopt};
    main.Run(MenuCommand::FileNew);
    copy("teh");
    EXPECT_EQ(desktop.clipboard, "teh");
}

// A password manager's copy, marked secret: nothing of it reaches the history,
// the URL list, the library, the rules or a balloon; the next copies count.
TEST_F(BranchesTest, SecretsAreLeftAlone) {
    start("SaveURLS=1\r\nCatcher=1\r\nAutoChange=1\r\nNotify=1\r\nShowNotifiers=1\r\n",
          "[Contents]\r\nCount=0\r\n[AutoChange]\r\nCount=1\r\n1=teh|the|||\r\n",
          "[Keywords]\r\nCount=1\r\n1=needle\r\n");
    copy("ordinary text");
    const std::string secret = "teh needle http://secret.example.org/token";
    desktop.clipboardSecret = true;
    copy(secret);
    main.tmrClipTimer(); // still there at the next tick
    EXPECT_EQ(main.History().HistoryIndex(), 0);
    EXPECT_TRUE(main.Lists().URLList.empty());
    EXPECT_TRUE(titles().empty());
    EXPECT_EQ(desktop.clipboard, secret); // not rewritten
    EXPECT_EQ(desktop.balloons.size(), 1u); // the ordinary copy's only
    EXPECT_TRUE(main.History().PreviousHistoryText().empty());

    // The same text copied again without the mark is an ordinary copy.
    desktop.clipboardSecret = false;
    copy(secret);
    EXPECT_EQ(main.History().HistoryIndex(), 1);
    EXPECT_EQ(titles().size(), 1u);
    EXPECT_EQ(desktop.clipboard, "the needle http://secret.example.org/token");
}

// Everything on, a 20 MB text: the tick ends and every branch did its part.
TEST_F(BranchesTest, HugeClipboardText) {
    start("SaveURLS=1\r\nCatcher=1\r\nAutoChange=1\r\nAutoChangeMacro=1\r\n",
          "[Contents]\r\nCount=0\r\n[AutoChange]\r\nCount=1\r\n1=teh|the|||\r\n",
          "[Keywords]\r\nCount=1\r\n1=needle\r\n");
    std::string text(20 * 1024 * 1024, 'a');
    text.replace(1000, 30, " http://x.org/needle teh #at# ");
    copy(text);
    EXPECT_EQ(main.Lists().URLList, StringList {"http://x.org/needle"});
    EXPECT_EQ(titles().size(), 1u);
    EXPECT_EQ(desktop.clipboard.size(), text.size() - 3); // "#at#" became "@"
    EXPECT_NE(desktop.clipboard.find("the @"), std::string::npos);
}

} // namespace
} // namespace fern
