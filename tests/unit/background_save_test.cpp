// Saves after a change write only what changed, on a thread of their own: what
// reaches the file must still be the whole table, whatever happened meanwhile.

#include "app/tfrm_main.h"
#include "dialogs/entry_editor.h"
#include "dialogs/mojo_tag_editor.h"
#include "fake_desktop.h"
#include "library/entry_table.h"
#include "library/ini_store.h"
#include "program_test.h"
#include "test_support.h"
#include "util/io_error.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fern {
namespace {

using test::ReadWholeFile;
using test::ScopedEnv;
using test::TempDir;
using test::WriteWholeFile;

std::string libraryText(int entries) {
    std::string text = "[Contents]\r\nCount=" + std::to_string(entries) + "\r\n";
    for (int i = 0; i < entries; ++i)
        text += std::to_string(i + 1) + "={G" + std::to_string(i) + "}\r\n";
    for (int i = 0; i < entries; ++i) {
        text += "[{G" + std::to_string(i) + "}]\r\nTitle=Entry " + std::to_string(i)
            + "\r\nClipCount=1\r\nClipLine0=text " + std::to_string(i) + "\r\n";
    }
    return text + "[MojoTags]\r\nCount=1\r\n1=sig\r\n[Mojo_sig]\r\nCount=1\r\n1=Regards\r\n";
}

using test::Program;

class BackgroundSaveTest : public test::ProgramTest {
protected:
    void SetUp() override {
        writeConfiguration("[Options]\r\nAutoSave=1\r\nNotify=0\r\nShowNotifiers=0\r\n");
        WriteWholeFile(library, libraryText(50));
        main.FormCreate({library});
    }
    void edit(int slot, const std::string &title) {
        desktop.Users<EntryEditor>().push_back([title](EntryEditor &editor) {
            editor.title = title;
            editor.text = "changed " + title;
            return int(mrOK);
        });
        main.Run(MenuCommand::EditItem, slot);
    }
    // The file as a fresh start of the program reads it, once the saves are done.
    std::unique_ptr<Program> reloaded() {
        main.SaveLibraryAtClose();
        auto fresh = std::make_unique<Program>();
        fresh->main.FormCreate({library});
        return fresh;
    }
    // The entries in use, in slot order (a load closes the gaps).
    static StringList entries(const EntryTable &table) {
        StringList list;
        for (int i = 0; i < EntryTable::kSlotCount; ++i) {
            if (table[i].InUse())
                list.push_back(std::string(table[i].GUID()) + " " + std::string(table[i].Title())
                               + " " + table[i].Clip().Text());
        }
        return list;
    }
    static void expectSameEntries(const EntryTable &a, const EntryTable &b) {
        EXPECT_EQ(entries(a), entries(b));
    }

    std::string library = home.file("lib.fernNest");
};

TEST_F(BackgroundSaveTest, ChangedSectionsWrittenAloneMakeTheWholeTable) {
    edit(3, "three");
    edit(40, "forty");
    desktop.answers = {mrYes};
    main.Run(MenuCommand::DeleteItem, 7);
    edit(3, "three again"); // a second change while the first save may be under way
    const auto fresh = reloaded();
    expectSameEntries(main.Entries(), fresh->main.Entries());
    const std::string file = ReadWholeFile(library);
    EXPECT_EQ(file.find("[{G7}]"), std::string::npos);
    EXPECT_NE(file.find("[Mojo_sig]"), std::string::npos); // the rest of the file stays
}

// Each save of changes starts from the file as the one before wrote it, without
// reading it again: round after round, the file must be what a whole save writes.
TEST_F(BackgroundSaveTest, SavesOneAfterAnotherKeepTheFileWhole) {
    // In the written layout, as this program leaves every library.
    const std::string written = IniStore::FromBytes(libraryText(50)).ToBytes();
    const std::string other = home.file("written.fernNest");
    WriteWholeFile(other, written);
    ASSERT_TRUE(main.LoadLibraryFile(other));
    library = other;
    const auto round = [&](const char *what) {
        main.SaveLibraryAtClose();
        const std::string file = ReadWholeFile(library);
        EXPECT_EQ(IniStore::FromBytes(file).ToBytes(), file) << what;
        Program fresh;
        fresh.main.FormCreate({library});
        EXPECT_EQ(entries(fresh.main.Entries()), entries(main.Entries())) << what;
    };
    edit(3, "three");
    round("an edit");
    desktop.answers = {mrYes};
    main.Run(MenuCommand::DeleteItem, 7);
    round("a delete");
    edit(48, "forty-eight");
    edit(0, "zero");
    round("two edits");
    ASSERT_EQ(main.HandleRequest({"--add", "added", "--input", "new text"}).result.status, kExitOk);
    round("an add");
    // The tag editor writes into the file itself, beside the saves.
    desktop.Users<MojoTagEditor>().push_back(test::UserActs<MojoTagEditor>([](MojoTagEditor &editor) {
        editor.lbTagsClick(0);
        editor.text = "Cheers";
        editor.ToolButton2Click(0);
    }));
    main.Run(MenuCommand::ToolsMojo);
    ASSERT_NE(ReadWholeFile(library).find("1=Cheers"), std::string::npos);
    edit(3, "three again");
    round("an edit after the tags were written");
}

TEST_F(BackgroundSaveTest, AFileChangedByAnotherProgramIsWrittenWhole) {
    edit(1, "one");
    ASSERT_TRUE(test::WaitForFile(library, [](const std::string &text) {
        return text.find("Title=one") != std::string::npos;
    }));
    // Another program rewrites an entry the table did not change.
    std::string text = ReadWholeFile(library);
    const size_t at = text.find("ClipLine0=text 20");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 17, "ClipLine0=theirs!");
    WriteWholeFile(library, text);
    edit(2, "two");
    const auto fresh = reloaded();
    expectSameEntries(main.Entries(), fresh->main.Entries());
}

TEST_F(BackgroundSaveTest, ExitWaitsForASaveUnderWay) {
    edit(5, "five");
    ASSERT_TRUE(main.actApplicationExitExecute());
    EXPECT_NE(ReadWholeFile(library).find("Title=five"), std::string::npos); // no waiting here
}

TEST_F(BackgroundSaveTest, AFailedSaveIsToldAndItsChangesAreWrittenLater) {
    {
        // A full disk, as far as this process can tell.
        test::ScopedFileSizeLimit full(1000);
        desktop.answers = {mrYes};
        main.Run(MenuCommand::DeleteItem, 8);
        // Waits for the save under way, whose failure reaches the caller.
        EXPECT_THROW(main.SaveLibraryAtClose(), IoError);
    }
    EXPECT_TRUE(main.Modified());
    edit(9, "nine");
    const auto fresh = reloaded();
    expectSameEntries(main.Entries(), fresh->main.Entries());
    EXPECT_EQ(ReadWholeFile(library).find("[{G8}]"), std::string::npos);
}

TEST_F(BackgroundSaveTest, AFailureFoundByATickIsPosted) {
    {
        test::ScopedFileSizeLimit full(1000);
        edit(6, "six");
        // The tick takes in the save once it has ended.
        ASSERT_TRUE(test::WaitForFile(library, [&](const std::string &) {
            main.tmrClipTimer();
            return !desktop.warnings.empty();
        }));
    }
    EXPECT_EQ(desktop.warnings[0].kind, "save");
    EXPECT_NE(desktop.warnings[0].message.find(library), std::string::npos);
}

} // namespace
} // namespace fern
