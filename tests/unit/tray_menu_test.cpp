/*
 * Tests for the tray menu builder. Each test fills the fixture's entry table, history ring, URL,
 * category and recent-file lists and clipboard text. It then calls build() for the whole menu
 * tree, or entrySubmenu() for one entry submenu, and checks the items' captions, enabled states,
 * pictures, commands, hints and tags. The lookup helpers search only the direct children of an
 * item and throw when nothing matches, so a missing item fails the test with its name. gtest makes
 * a fresh fixture for every test, so no entries or history carry over between tests.
 */
#include "library/entry_table.h"
#include "monitor/history_ring.h"
#include "test_support.h"
#include "tray/entry_rows.h"
#include "tray/tray_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fern {
namespace {

// Collects captions in order so that a whole menu level can be compared against one StringList,
// with separators showing as "-".
StringList captions(const std::vector<MenuItem> &items) {
    StringList result;
    for (const MenuItem &item : items)
        result.push_back(item.caption);
    return result;
}

// Looks only at the direct children and does not recurse. The thrown runtime_error names the
// missing item, and gtest reports it as a failure of that test.
const MenuItem &named(const MenuItem &root, std::string_view name) {
    for (const MenuItem &item : root.children) {
        if (item.name == name)
            return item;
    }
    throw std::runtime_error("no item " + std::string(name));
}

// The match is on the exact caption, access-key ampersand included, so "&File" finds the item and
// "File" does not.
const MenuItem &captioned(const MenuItem &root, std::string_view caption) {
    for (const MenuItem &item : root.children) {
        if (item.caption == caption)
            return item;
    }
    throw std::runtime_error("no item " + std::string(caption));
}

class TrayMenuTest : public testing::Test {
protected:
    // Reads the fixture fields at call time, so a test changes them first and calls build() again
    // to see the effect, as History does after Clear.
    MenuItem build() {
        const TrayMenuSource source {*entries, history,         urls,     categories,
                                     recent,   libraryFileName, clipboard};
        return BuildTrayMenu(source);
    }
    // An entry submenu read whole, its runs of entries made into items.
    std::vector<MenuItem> entrySubmenu(EntrySubmenu which) const {
        return WithRunsExpanded(
            BuildEntrySubmenu(which, EntryRows::Of(*entries, categories), *entries));
    }
    // Every entry gets the hint "{G<slot>}" so a test can tell which slot an item came from, e.g.
    // slot 5 gives "{G5}".
    void add(int slot, const std::string &title, const std::string &text,
             const std::string &category = "") {
        entries->Edit(slot).Fill(title, 0, LineList::FromText(text).View(), category, "",
                                 "{G" + std::to_string(slot) + "}");
    }

    // Held by pointer and dereferenced in both build() and entrySubmenu().
    std::unique_ptr<EntryTable> entries = std::make_unique<EntryTable>();
    HistoryRing history;
    StringList urls, categories, recent;
    // Its base name "work.fernNest" becomes the first top-level caption, and RecentFiles lists
    // this same path to check how the open library is shown.
    std::string libraryFileName = "/home/ann/work.fernNest";
    std::string clipboard;
};

// Pins the top-level order and the File and Tools submenus. Other tests index root.children by
// position (11 is Last History Entry), so reordering here breaks them too.
TEST_F(TrayMenuTest, Skeleton) {
    const MenuItem root = build();
    EXPECT_EQ(captions(root.children),
              (StringList {"work.fernNest",
                           "-",
                           "&File",
                           "&Recent",
                           "-",
                           "&Tools",
                           "-",
                           "URL L&ist",
                           "Launch U&RL",
                           "-",
                           "&History",
                           "&Last History Entry",
                           "-",
                           "&Add from Current",
                           "Ad&d New Entry",
                           "Add fr&om File",
                           "-",
                           "&Edit",
                           "&Delete",
                           "&Copy to...",
                           "E&xport To...",
                           "Exec&ute",
                           "-",
                           "E&xit"}));
    // The file name is shown as a label only.
    EXPECT_FALSE(named(root, "mnuFilename").enabled);
    const MenuItem &file = captioned(root, "&File");
    EXPECT_EQ(captions(file.children),
              (StringList {"&New", "-", "&Open", "-", "&Save", "Save &As...", "-", "E&xit"}));
    EXPECT_EQ(
        captions(captioned(root, "&Tools").children),
        (StringList {"&Viewer", "Clear Clipboard Te&xt", "-", "S&earch Entries", "&Pick and Paste...", "-",
                     "&Keyword Editor", "URL &Manager", "&Mojo Tag Editor", "Auto Chan&ge Manager",
                     "Category Manager", "-", "&Settings", "-", "&Contents", "Abou&t"}));
    const MenuItem &saveAs = captioned(file, "Save &As...");
    EXPECT_EQ(saveAs.shortcut, "F12");
    EXPECT_EQ(saveAs.picture, MenuPicture::SaveAs);
    EXPECT_EQ(saveAs.command, MenuCommand::FileSaveAs);
    const MenuItem &addNew = captioned(root, "Ad&d New Entry");
    EXPECT_EQ(addNew.command, MenuCommand::ContentsAddNewEntry);
    EXPECT_EQ(addNew.shortcut, "Ctrl+Shift+A");
    EXPECT_EQ(root.children.back().picture, MenuPicture::Exit);
}

// Ampersands in user text are doubled in the caption so they show literally rather than marking an
// access key. The hint keeps the raw text.
TEST_F(TrayMenuTest, AmpersandsInTheUsersTextsAreNoAccessKeys) {
    entries->Edit(0).Fill("Tom & Jerry", 0, LineList::FromText("x").View(), "R&D", "", "{A}");
    categories = {"R&D"};
    const auto children = entrySubmenu(EntrySubmenu::Edit);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(children[0].caption, "R&&D");
    EXPECT_EQ(children[0].hint, "R&D");
    ASSERT_EQ(children[0].children.size(), 1u);
    EXPECT_EQ(children[0].children[0].caption, "Tom && Jerry");
    urls = {"http://a.org/?x=1&y=2"};
    const MenuItem root = build();
    const MenuItem &url = named(root, "mnuURL").children[0];
    EXPECT_EQ(url.caption, "http://a.org/?x=1&&y=2");
    EXPECT_EQ(url.hint, "http://a.org/?x=1&y=2");
}

TEST_F(TrayMenuTest, EveryToolIsEnabled) {
    const MenuItem &tools = captioned(build(), "&Tools");
    for (const MenuItem &item : tools.children) {
        if (item.IsSeparator())
            continue;
        EXPECT_TRUE(item.enabled) << item.caption;
    }
}

// With an empty table, all five entry submenus are disabled.
TEST_F(TrayMenuTest, EmptyLibraryDisablesTheEntrySubmenus) {
    const MenuItem root = build();
    for (const char *name : {"mnuEdit", "mnuDelete", "mnuCopyTo", "mnuExportTo", "mnuExecute"})
        EXPECT_FALSE(named(root, name).enabled) << name;
}

// Every listed category appears even with no entries, as a disabled submenu with its category
// picture and its name as the hint.
TEST_F(TrayMenuTest, CategoriesWithoutEntriesAreDisabledSubmenus) {
    categories = {"Work", "Home", "Misc"};
    const MenuItem root = build();
    EXPECT_TRUE(named(root, "mnuEdit").enabled);
    const auto children = entrySubmenu(EntrySubmenu::Edit);
    ASSERT_EQ(children.size(), 3u);
    for (const MenuItem &category : children) {
        EXPECT_FALSE(category.enabled);
        EXPECT_TRUE(category.IsSubmenu()); // shown with its arrow, empty
        EXPECT_EQ(category.picture, MenuPicture::Category);
        EXPECT_EQ(category.hint, category.caption);
    }
}

// "work" and "WORK" land in "Work", so matching ignores case. " Work" does not, so a leading space
// prevents a match. "b" and "Other"'s "c" stay at the top level after the categories. The blank "
// " category matches nothing and stays disabled.
TEST_F(TrayMenuTest, EntriesGoIntoTheirCategory) {
    categories = {"Work", "  "};
    add(0, "a", "x", "work");
    add(1, "b", "x", " Work");
    add(2, "c", "x", "Other");
    add(5, "d", "x", "WORK");
    const auto children = entrySubmenu(EntrySubmenu::Delete);
    EXPECT_EQ(captions(children), (StringList {"Work", "  ", "b", "c"}));
    EXPECT_EQ(captions(children[0].children), (StringList {"a", "d"}));
    EXPECT_TRUE(children[0].enabled);
    EXPECT_FALSE(children[1].enabled); // a blank name never matches
    // The tag carries the slot number, 5 here, and not the item's position.
    EXPECT_EQ(children[0].children[1].tag, 5);
    EXPECT_EQ(children[0].children[1].hint, "{G5}");
    EXPECT_EQ(children[2].picture, MenuPicture::Delete);
    EXPECT_EQ(children[2].command, MenuCommand::DeleteItem);
}

// The picture and enablement depend on the entry's title and text. A title starting with "@" gives
// CommandList, an existing directory can be executed, the web address is disabled under Execute,
// and a "#" in the title gives MojoTag.
TEST_F(TrayMenuTest, PicturesAndExecuteStates) {
    test::TempDir dir;
    add(0, "@run", "anything");
    add(1, "folder", dir.path());
    add(2, "web", "http://example.org");
    add(3, "has # tag", "x");
    const auto execute = entrySubmenu(EntrySubmenu::Execute);
    EXPECT_TRUE(execute[0].enabled);
    EXPECT_EQ(execute[0].picture, MenuPicture::CommandList);
    EXPECT_TRUE(execute[1].enabled);
    EXPECT_EQ(execute[1].picture, MenuPicture::Execute);
    EXPECT_FALSE(execute[2].enabled);
    const auto copyTo = entrySubmenu(EntrySubmenu::CopyTo);
    EXPECT_EQ(copyTo[3].picture, MenuPicture::MojoTag);
    EXPECT_EQ(copyTo[0].picture, MenuPicture::CopyTo);
    const auto edit = entrySubmenu(EntrySubmenu::Edit);
    EXPECT_EQ(edit[3].picture, MenuPicture::Edit);
    EXPECT_EQ(entrySubmenu(EntrySubmenu::ExportTo)[3].picture, MenuPicture::ExportTo);
}

// Two fixed items come first, then the records oldest first, so "first" is at index 2 and
// "second\nline" is at index 3 with tag 1.
TEST_F(TrayMenuTest, History) {
    history.Record("first", "D");
    history.Record("second\nline", "D");
    // The bold item is the one holding the clipboard's text, copied here (LF) or
    // elsewhere (CR LF).
    for (const char *copied : {"second\nline\n", "  second\r\nline \r\n"}) {
        // Both clipboard forms differ from the record only in line endings and surrounding spaces,
        // yet both mark the same item as default.
        clipboard = copied;
        const MenuItem opened = build();
        const MenuItem &items = named(opened, "mnuHistory");
        EXPECT_FALSE(items.children[2].isDefault) << copied;
        EXPECT_TRUE(items.children[3].isDefault) << copied;
    }
    MenuItem root = build();
    const MenuItem &menu = named(root, "mnuHistory");
    EXPECT_TRUE(menu.enabled);
    ASSERT_EQ(menu.children.size(), 4u);
    EXPECT_EQ(menu.children[0].command, MenuCommand::ToolsClearHistory);
    EXPECT_EQ(menu.children[2].caption, "[D] : first");
    EXPECT_FALSE(menu.children[2].isDefault);
    EXPECT_TRUE(menu.children[3].isDefault);
    EXPECT_EQ(menu.children[3].tag, 1);
    // Index 11 follows the Skeleton order.
    EXPECT_TRUE(root.children[11].enabled); // Last History Entry

    // After Clear only the two fixed items remain and the menu is disabled, while Last History
    // Entry stays enabled.
    history.Clear();
    root = build();
    EXPECT_FALSE(named(root, "mnuHistory").enabled);
    EXPECT_EQ(named(root, "mnuHistory").children.size(), 2u);
    EXPECT_TRUE(root.children[11].enabled); // the previous text stays
}

// With no recent files the submenu is empty and disabled.
TEST_F(TrayMenuTest, RecentFiles) {
    EXPECT_FALSE(named(build(), "mnuRecent").enabled);
    EXPECT_TRUE(named(build(), "mnuRecent").children.empty());
    recent = {"/home/ann/other.fernNest", libraryFileName};
    // A clear item and a separator come first, then the base names in list order. The open library
    // is the default item but disabled.
    const MenuItem menu = named(build(), "mnuRecent");
    EXPECT_EQ(captions(menu.children),
              (StringList {"Clear &Recent Items", "-", "other.fernNest", "work.fernNest"}));
    EXPECT_TRUE(menu.children[2].enabled);
    EXPECT_EQ(menu.children[2].hint, "/home/ann/other.fernNest");
    EXPECT_TRUE(menu.children[3].isDefault);
    EXPECT_FALSE(menu.children[3].enabled);
}

// Both menus list the same URLs in the same order and differ only in command and picture. Captions
// equal the URLs because these contain no "&".
TEST_F(TrayMenuTest, BothUrlMenusListTheSameUrls) {
    urls = {"http://a.org", "ftp://b.org"};
    const MenuItem root = build();
    const MenuItem &copy = named(root, "mnuURL");
    const MenuItem &launch = named(root, "mnuURLLaunch");
    EXPECT_EQ(captions(copy.children), urls);
    EXPECT_EQ(captions(launch.children), urls);
    EXPECT_EQ(copy.children[1].hint, "ftp://b.org");
    EXPECT_EQ(copy.children[0].command, MenuCommand::URLItem);
    EXPECT_EQ(launch.children[0].command, MenuCommand::URLLaunchItem);
    EXPECT_EQ(launch.children[0].picture, MenuPicture::LaunchURL);
    EXPECT_EQ(copy.children[0].picture, MenuPicture::URLItem);
}

} // namespace
} // namespace fern
