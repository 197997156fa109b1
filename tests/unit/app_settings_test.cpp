/*
 * Tests how the program's options are read from and written to an IniStore. It covers where the
 * configuration lives, first-run defaults, how stored text is parsed and clamped, the exact layout
 * of a write, and that a round trip keeps every value and any foreign sections. The fixture points
 * HOME and XDG_CONFIG_HOME at a temporary folder before locating the configuration, and read()
 * parses text into a copy of those located settings.
 */
#include "library/app_settings.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "test_support.h"
#include "util/system.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

using test::ScopedEnv;
using test::TempDir;

class AppSettingsTest : public testing::Test {
protected:
    // The constructor body runs after every member is built, so the environment guards are already
    // in place when LocateConfigFile works out the paths.
    AppSettingsTest() { LocateConfigFile(settings); }

    // Lists go into the fixture's shared lists, not into the result, so a test reads them from
    // lists.
    AppSettings read(std::string_view text) {
        const IniStore store = IniStore::FromBytes(text);
        AppSettings result = settings;
        ReadAppSettings(store, result, lists);
        return result;
    }

    TempDir home;
    ScopedEnv homeEnv {"HOME", home.path()};
    ScopedEnv configEnv {"XDG_CONFIG_HOME", home.file("config")};
    AppSettings settings;
    ConfigLists lists;
};

TEST_F(AppSettingsTest, ConfigurationLivesInTheFernFolder) {
    EXPECT_EQ(settings.ConfigDir, home.file("config") + "/Fern/");
    EXPECT_EQ(settings.ConfigFile, home.file("config") + "/Fern/fernNest.cfg");
}

// AutoSaveInterval is kept in milliseconds, so 300000 is five minutes; LastFile defaults into the
// configuration folder.
TEST_F(AppSettingsTest, FirstRunGivesEveryDefault) {
    const AppSettings s = read("");
    EXPECT_EQ(s.LastDir, GetShellFolder("Personal"));
    EXPECT_EQ(s.LastFile, settings.ConfigDir + "Clip.fernNest");
    EXPECT_TRUE(s.AutoSave);
    EXPECT_EQ(s.AutoSaveInterval, 300000);
    EXPECT_TRUE(s.Notify);
    EXPECT_TRUE(s.ShowNotifiers);
    EXPECT_TRUE(s.SaveURLS);
    EXPECT_TRUE(s.Catcher);
    EXPECT_FALSE(s.CatcherCaseSensitive);
    EXPECT_FALSE(s.AutoChange);
    EXPECT_TRUE(s.AutoChangeCaseSensitive);
    EXPECT_FALSE(s.AutoChangeMacro);
    EXPECT_EQ(s.LastSearch, "");
    EXPECT_TRUE(s.SearchCaseSensitive);
    EXPECT_TRUE(s.Field_Title);
    EXPECT_TRUE(s.Field_Tag);
    EXPECT_TRUE(s.Field_Content);
    EXPECT_EQ(s.MojoWidth, 225);
    EXPECT_TRUE(lists.URLList.empty() && lists.Keywords.empty() && lists.Categories.empty());
}

// The file stores whole minutes, so 2 gives 120000 ms and text that is no number gives the 300000
// default. 100000 minutes would be 6000000000 ms, which is clamped to INT32_MAX, and -1 is kept as
// -60000.
TEST_F(AppSettingsTest, AutoSaveIntervalInMinutes) {
    const struct {
        const char *stored;
        int32_t interval;
    } cases[] = {
        {"0", 0},         {"2", 120000},
        {"five", 300000}, {"100000", INT32_MAX}, // would overflow: the longest interval instead
        {"-1", -60000},
    };
    for (const auto &c : cases) {
        const AppSettings s = read(std::string("[Options]\r\nAutoSaveInt=") + c.stored + "\r\n");
        EXPECT_EQ(s.AutoSaveInterval, c.interval) << c.stored;
    }
}

// 90000 ms is a minute and a half and is written as 1, dropping the part minute; the default of -
// would show a missing key.
TEST_F(AppSettingsTest, IntervalIsWrittenInWholeMinutes) {
    IniStore store = IniStore::FromBytes("");
    settings.AutoSaveInterval = 90000;
    WriteAppSettings(store, settings, lists);
    EXPECT_EQ(store.ReadString("Options", "AutoSaveInt", "-"), "1");
}

// A non-numeric boolean keeps its default, while 0 reads as false.
TEST_F(AppSettingsTest, NonNumbersGiveDefaults) {
    const AppSettings s = read("[Options]\r\nAutoSave=yes\r\nNotify=0\r\nMojoWidth=wide\r\n");
    EXPECT_TRUE(s.AutoSave);
    EXPECT_FALSE(s.Notify);
    EXPECT_EQ(s.MojoWidth, 225);
}

// Each list section is a Count followed by keys 1 to Count; the returned settings are not needed
// here.
TEST_F(AppSettingsTest, ListsAreRead) {
    read("[URLList]\r\nCount=1\r\n1=http://x\r\n[Keywords]\r\nCount=2\r\n1=invoice\r\n2=order\r\n"
         "[Categories]\r\nCount=1\r\n1=Work\r\n");
    EXPECT_EQ(lists.URLList, StringList {"http://x"});
    EXPECT_EQ(lists.Keywords, (StringList {"invoice", "order"}));
    EXPECT_EQ(lists.Categories, StringList {"Work"});
}

// The write is checked byte for byte: CRLF line ends, a blank line after each section, and
// [Options] keys in a fixed order with the interval in minutes. Every list section is written with
// its Count even when empty, and the update options are absent.
TEST_F(AppSettingsTest, WrittenInTheLayoutsOrder) {
    IniStore store = IniStore::FromBytes("");
    settings.LastDir = "/home/ann/";
    settings.LastFile = "/home/ann/Clip.fernNest";
    lists.Keywords = {"invoice"};
    WriteAppSettings(store, settings, lists);
    EXPECT_EQ(store.ToBytes(),
              "[Options]\r\nLastDir=/home/ann/\r\nLastFile=/home/ann/Clip.fernNest\r\n"
              "AutoSave=1\r\nAutoSaveInt=5\r\nNotify=1\r\nShowNotifiers=1\r\nSaveURLS=1\r\n"
              "Catcher=1\r\nCatcherCaseSensitive=0\r\nAutoChange=0\r\n"
              "AutoChangeCaseSensitive=1\r\nAutoChangeMacro=0\r\nLastSearch=\r\n"
              "SearchCaseSensitive=1\r\nField_Title=1\r\nField_Tag=1\r\nField_Content=1\r\n"
              "MojoWidth=225\r\nKeepHistory=0\r\nPickerShortcut=\r\nTerminals=\r\n"
              "MergeChanges=1\r\n\r\n"
              "[URLList]\r\nCount=0\r\n\r\n[Keywords]\r\nCount=1\r\n1=invoice\r\n\r\n"
              "[Categories]\r\nCount=0\r\n\r\n");
}

// Every field is set away from its default, so any value that failed the round trip would show.
// The [MRU] section, unknown to these settings, must survive as well.
TEST_F(AppSettingsTest, RoundTripKeepsEveryValueAndOtherSections) {
    IniStore store = IniStore::FromBytes("[MRU]\r\nCount=1\r\n1=/x.fernNest\r\n");
    AppSettings s = settings;
    s.LastDir = "/d/";
    s.LastFile = "/d/f.fernNest";
    s.AutoSave = false;
    s.AutoSaveInterval = 120000;
    s.Notify = false;
    s.ShowNotifiers = false;
    s.SaveURLS = false;
    s.Catcher = false;
    s.CatcherCaseSensitive = true;
    s.AutoChange = true;
    s.AutoChangeCaseSensitive = false;
    s.AutoChangeMacro = true;
    s.LastSearch = "needle";
    s.SearchCaseSensitive = false;
    s.Field_Title = false;
    s.Field_Tag = false;
    s.Field_Content = false;
    s.MojoWidth = 300;
    ConfigLists written {{"http://a"}, {"k1", "k2"}, {"Work", "Home"}};
    WriteAppSettings(store, s, written);

    const IniStore reread = IniStore::FromBytes(store.ToBytes());
    AppSettings back = settings;
    ConfigLists backLists;
    ReadAppSettings(reread, back, backLists);
    EXPECT_EQ(back.LastDir, s.LastDir);
    EXPECT_EQ(back.LastFile, s.LastFile);
    EXPECT_EQ(back.AutoSave, s.AutoSave);
    EXPECT_EQ(back.AutoSaveInterval, s.AutoSaveInterval);
    EXPECT_EQ(back.Notify, s.Notify);
    EXPECT_EQ(back.ShowNotifiers, s.ShowNotifiers);
    EXPECT_EQ(back.SaveURLS, s.SaveURLS);
    EXPECT_EQ(back.Catcher, s.Catcher);
    EXPECT_EQ(back.CatcherCaseSensitive, s.CatcherCaseSensitive);
    EXPECT_EQ(back.AutoChange, s.AutoChange);
    EXPECT_EQ(back.AutoChangeCaseSensitive, s.AutoChangeCaseSensitive);
    EXPECT_EQ(back.AutoChangeMacro, s.AutoChangeMacro);
    EXPECT_EQ(back.LastSearch, s.LastSearch);
    EXPECT_EQ(back.SearchCaseSensitive, s.SearchCaseSensitive);
    EXPECT_EQ(back.Field_Title, s.Field_Title);
    EXPECT_EQ(back.Field_Tag, s.Field_Tag);
    EXPECT_EQ(back.Field_Content, s.Field_Content);
    EXPECT_EQ(back.MojoWidth, s.MojoWidth);
    EXPECT_EQ(backLists.URLList, written.URLList);
    EXPECT_EQ(backLists.Keywords, written.Keywords);
    EXPECT_EQ(backLists.Categories, written.Categories);
    StringList mru;
    ReadCountedList(reread, "MRU", mru, "");
    EXPECT_EQ(mru, StringList {"/x.fernNest"});

    // Writing the same values again changes nothing, so the file is not rewritten.
    IniStore again = IniStore::FromBytes(store.ToBytes());
    WriteAppSettings(again, s, written);
    EXPECT_FALSE(again.Changed());
}

} // namespace
} // namespace fern
