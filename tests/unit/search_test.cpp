/*
 * Checks searching at three levels: SearchEntries matching against an EntryTable filled in memory,
 * SearchResults sorting its rows, and the whole Tools/Search command run through a ProgramTest
 * fixture. In the command tests a scripted desktop stands in for the dialogs. Before main.Run, a
 * test queues one callback per dialog type. The callback receives the dialog as it is shown,
 * changes it as a user would, and returns the modal result. The test then checks the stored
 * settings, warnings, balloons, clipboard or written file.
 */
#include "dialogs/search_results.h"
#include "library/entry_search.h"
#include "library/entry_table.h"
#include "library/ini_store.h"
#include "program_test.h"
#include "util/paths.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

using test::ReadWholeFile;
using test::WriteWholeFile;

// The platform line break as a std::string, so expected texts can be built with +.
const std::string kBreak(kLineBreak);

// Fills one slot through Edit with a title, content lines and tags; the other Fill arguments stay
// at 0 or empty, so only the three searched fields differ between entries.
void fill(EntryTable &table, int slot, std::string_view title, std::string_view text,
          std::string_view tags) {
    // The case "term across a line break" expects slot 4 to match "one\nsee", so the content that
    // is searched keeps the break between these lines.
    const LineList lines = LineList::FromText(text);
    table.Edit(slot).Fill(title, 0, lines.View(), "", tags, "");
}

// Slots 0 to 7 are filled once, and each case lists the slots it expects to hit in ascending
// order.
TEST(EntrySearchTest, FieldsAndLetterCase) {
    EntryTable table;
    fill(table, 0, "xabcx", "plain", "");
    fill(table, 1, "xABCx", "plain", "");
    fill(table, 2, "tagged", "plain", "ABC");
    fill(table, 3, "tagged low", "plain", "abc");
    fill(table, 4, "body", "line one\nsee abc here", "");
    fill(table, 5, "BODY", "line one\nSEE ABC HERE", "");
    fill(table, 6, "dots", "a.c a*c (x)", "");
    // A deleted entry keeps its leftover tags; it is not searched.
    fill(table, 7, "gone", "abc", "abc");
    // Every case leaves slot 7 out, even "all fields" with the term "abc" that its title, text and
    // tags all hold.
    table.Edit(7).Empty();

    // As the case names show, the SearchQuery initialisers read as term and case sensitivity, then
    // whether to search the title, the tags and the content.
    const struct {
        const char *name;
        SearchQuery query;
        std::vector<int> hits;
    } cases[] = {
        {"sensitive title only", {"abc", true, true, false, false}, {0}},
        {"insensitive title only", {"abc", false, true, false, false}, {0, 1}},
        {"tags ignore case even when sensitive", {"abc", true, false, true, false}, {2, 3}},
        {"sensitive content", {"abc", true, false, false, true}, {4}},
        {"insensitive content", {"abc", false, false, false, true}, {4, 5}},
        {"all fields", {"abc", true, true, true, true}, {0, 2, 3, 4}},
        {"no field checked", {"abc", false, false, false, false}, {}},
        {"empty term", {"", false, true, true, true}, {}},
        {"pattern characters are plain text", {"a.c", true, false, false, true}, {6}},
        {"star is plain text", {"a*c", true, false, false, true}, {6}},
        {"no wildcard match", {"a?c", true, true, true, true}, {}},
        {"term across a line break", {"one\nsee", true, false, false, true}, {4}},
        {"term longer than every field", {std::string(10000, 'a'), false, true, true, true}, {}},
    };
    // The case name is printed on a failure, since several cases share the term "abc".
    for (const auto &c : cases)
        EXPECT_EQ(SearchEntries(table, c.query), c.hits) << c.name;
}

// The rows start ordered by id compared as text, so "10" comes before "2" and "9".
TEST(SearchResultsTest, SortsAsTextByIdThenByAnyColumn) {
    std::vector<SearchResults::Row> rows
        = {{2, "2", "b", "Work", ""}, {10, "10", "c", "Home", ""}, {9, "9", "a", "Work", ""}};
    SearchResults results("caption", rows, {}, {});
    // Reads the ids in the order the dialog holds them after each Sort.
    auto ids = [&results] {
        std::vector<std::string> ids;
        for (const auto &row : results.Rows())
            ids.push_back(row.id);
        return ids;
    };
    EXPECT_EQ(ids(), (std::vector<std::string> {"10", "2", "9"}));
    // true sorts ascending: the titles a, b, c give ids 9, 2, 10.
    results.Sort(SearchResults::Title, true);
    EXPECT_EQ(ids(), (std::vector<std::string> {"9", "2", "10"}));
    // false sorts descending: Work comes before Home, and the two Work rows keep the order left by
    // the title sort.
    results.Sort(SearchResults::Category, false);
    // Equal categories keep their order.
    EXPECT_EQ(ids(), (std::vector<std::string> {"9", "2", "10"}));
    // Descending as text: "9" > "2" > "10".
    results.Sort(SearchResults::ID, false);
    EXPECT_EQ(ids(), (std::vector<std::string> {"9", "2", "10"}));
}

// Three entries are listed under Contents. Alpha's only line holds the tag #sig#, which the
// MojoTags sections define with the text Regards. Beta has two lines; alphabet differs from Alpha
// only in case and length.
constexpr const char *kLibrary
    = "[Contents]\r\nCount=3\r\n1={A}\r\n2={B}\r\n3={C}\r\n"
      "[{A}]\r\nTitle=Alpha\r\nCategory=Work\r\nTags=mail\r\nClipCount=1\r\nClipLine0=Hello "
      "#sig#\r\n"
      "[{B}]\r\nTitle=Beta\r\nClipCount=2\r\nClipLine0=two\r\nClipLine1=lines\r\n"
      "[{C}]\r\nTitle=alphabet\r\nClipCount=1\r\nClipLine0=abc\r\n"
      "[MojoTags]\r\nCount=1\r\n1=sig\r\n[Mojo_sig]\r\nCount=1\r\n1=Regards\r\n";

class SearchCommandTest : public test::ProgramTest {
protected:
    void SetUp() override {
        // The second argument supplies the remembered term "old"; the balloons are cleared so that
        // tests count only those the search raises.
        openLibrary(kLibrary, "LastSearch=old\r\n");
        desktop.balloons.clear();
    }
    // The query dialog: changed as the user would, closed with the result.
    void query(std::function<void(SearchQuery &)> change, int result = mrOK) {
        // Consumed by the next SearchQuery dialog that the command shows.
        desktop.Users<SearchQuery>().push_back(test::UserActs(change, result));
    }
};

TEST_F(SearchCommandTest, QueryIsRememberedOnlyWhenConfirmed) {
    query(
        [](SearchQuery &shown) {
            // No case-sensitivity setting is given, yet the dialog opens with it on, beside the
            // remembered term.
            EXPECT_EQ(shown.term, "old");
            EXPECT_TRUE(shown.caseSensitive);
            shown.term = "changed";
        },
        mrCancel);
    main.Run(MenuCommand::ToolsSearch);
    EXPECT_EQ(main.Settings().LastSearch, "old");

    // Blanks are kept as typed; nothing matches them here.
    query([](SearchQuery &shown) {
        shown.term = "   ";
        shown.caseSensitive = false;
        shown.content = false;
    });
    // Confirming stores the term, case flag and content flag even though nothing matches.
    main.Run(MenuCommand::ToolsSearch);
    EXPECT_EQ(main.Settings().LastSearch, "   ");
    EXPECT_FALSE(main.Settings().SearchCaseSensitive);
    EXPECT_FALSE(main.Settings().Field_Content);
    // With no hits, the one warning replaces the results dialog.
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_EQ(desktop.warnings[0].message, "This search yielded no results!");
    EXPECT_TRUE(desktop.Users<SearchResults>().empty());
}

TEST_F(SearchCommandTest, ListsHitsUnderTheirCount) {
    // Case-insensitive, so both titles Alpha and alphabet match, and the caption counts 2.
    query([](SearchQuery &shown) {
        shown.term = "ALPHA";
        shown.caseSensitive = false;
    });
    std::vector<SearchResults::Row> shown;
    desktop.Users<SearchResults>().push_back([&](SearchResults &results) {
        EXPECT_EQ(results.Caption(), "fernNest :: [2] Search Results");
        shown = results.Rows();
        return mrOK;
    });
    main.Run(MenuCommand::ToolsSearch);
    ASSERT_EQ(shown.size(), 2u);
    // The id is the entry's zero-based place: Alpha is listed first under Contents.
    EXPECT_EQ(shown[0].id, "0");
    EXPECT_EQ(shown[0].title, "Alpha");
    EXPECT_EQ(shown[0].category, "Work");
    EXPECT_EQ(shown[0].tags, "mail");
    EXPECT_EQ(shown[1].title, "alphabet");
}

TEST_F(SearchCommandTest, CopyPutsTheExpandedTextUntrimmedAndUnrecorded) {
    // The case-sensitive default leaves Alpha as the only hit, so row 0 is Alpha.
    query([](SearchQuery &shown) { shown.term = "Alpha"; });
    desktop.Users<SearchResults>().push_back([](SearchResults &results) {
        results.btnCopyToClick(-1); // nothing selected: nothing happens
        results.btnCopyToClick(0);
        return mrOK;
    });
    main.Run(MenuCommand::ToolsSearch);
    // The tag's text brings its own line break.
    EXPECT_EQ(desktop.clipboard, "Hello Regards" + kBreak + kBreak);
    // The copied text also becomes the program's last clipboard text, which is what lets the poll
    // below see no change.
    EXPECT_EQ(main.LastClipText(), desktop.clipboard);
    ASSERT_EQ(desktop.balloons.size(), 1u);
    EXPECT_EQ(desktop.balloons[0].message, "Alpha\nCopied to clipboard.");
    // The next poll sees no new text.
    const int recorded = main.History().HistoryIndex();
    main.tmrClipTimer();
    EXPECT_EQ(main.History().HistoryIndex(), recorded);
}

TEST_F(SearchCommandTest, ExportWritesEveryLineWithItsBreak) {
    const std::string target = home.file("out.txt");
    // "lines" is only in Beta's second content line.
    query([](SearchQuery &shown) { shown.term = "lines"; });
    // The path the save dialog will return.
    desktop.chosenFiles.push_back(target);
    desktop.Users<SearchResults>().push_back([](SearchResults &results) {
        results.btnExportClick(0);
        return mrOK;
    });
    main.Run(MenuCommand::ToolsSearch);
    // Every line, the last included, is followed by the platform break.
    EXPECT_EQ(ReadWholeFile(target), std::string("two") + kBreak + "lines" + kBreak);
    ASSERT_EQ(desktop.balloons.size(), 1u);
    EXPECT_EQ(desktop.balloons[0].message, "Beta\nExported to File.");
}

TEST_F(SearchCommandTest, AFailedExportIsShown) {
    query([](SearchQuery &shown) { shown.term = "Beta"; });
    // The folder does not exist, so writing must fail.
    desktop.chosenFiles.push_back(home.file("no/such/folder/out.txt"));
    desktop.Users<SearchResults>().push_back([](SearchResults &results) {
        results.btnExportClick(0);
        return mrOK;
    });
    main.Run(MenuCommand::ToolsSearch);
    ASSERT_EQ(desktop.warnings.size(), 1u);
    // The warning names the file that could not be written, and no success balloon follows.
    EXPECT_NE(desktop.warnings[0].message.find("out.txt"), std::string::npos);
    EXPECT_TRUE(desktop.balloons.empty());
}

} // namespace
} // namespace fern
