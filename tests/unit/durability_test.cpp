// What an acknowledged change survives: a kill right after the answer, another
// program rewriting the library, a second instance on the same file; and the
// journal of changes that makes the first hold.

#include "app/command_line.h"
#include "app/tfrm_main.h"
#include "fake_desktop.h"
#include "library/change_journal.h"
#include "library/entry_table.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "library/library_file.h"
#include "program_test.h"
#include "test_support.h"
#include "util/lines.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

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
            + "\r\nGUID={G" + std::to_string(i) + "}\r\nClipCount=2\r\nClipLine0=text "
            + std::to_string(i) + "\r\nClipLine1=" + std::string(200, 'x') + "\r\n";
    }
    return text;
}

using test::Program;

// A library in the home, named by the configuration; each test starts the
// programs it needs.
class DurabilityTest : public test::ProgramTest {
protected:
    void SetUp() override {
        writeConfiguration("[Options]\r\nAutoSave=1\r\nNotify=0\r\nShowNotifiers=0\r\nLastFile="
                           + library + "\r\n");
    }
    // As the channel hands it over.
    static ScriptResult add(TfrmMain &main, const std::string &title, const std::string &text) {
        return main.HandleRequest({"--add", title, "--input", text}).result;
    }
    std::string library = home.file("lib.fernNest");
};

TEST_F(DurabilityTest, AnAcknowledgedAddSurvivesAKillBeforeItsSave) {
    // Large enough that its save is still under way when the process dies.
    WriteWholeFile(library, libraryText(20000));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Program program;
        program.main.FormCreate({});
        const bool added = add(program.main, "Acknowledged", "kept\n").status == kExitOk;
        // Killed the moment the script has its answer: nothing more runs.
        ::_exit(added ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Program restarted;
    restarted.main.FormCreate({});
    int slot = -1;
    for (int i = 0; i < EntryTable::kSlotCount && slot < 0; ++i) {
        if (restarted.main.Entries()[i].Title() == "Acknowledged")
            slot = i;
    }
    ASSERT_GE(slot, 0);
    EXPECT_EQ(restarted.main.Entries()[slot].Clip().ToList(), StringList {"kept"});
    EXPECT_EQ(restarted.main.Entries().CountInUse(), 20001);
    // Recovered, said so, and saved: then the journal is gone.
    ASSERT_FALSE(restarted.desktop.balloons.empty());
    EXPECT_NE(restarted.desktop.balloons.back().message.find("recovered"), std::string::npos);
    restarted.main.SaveLibraryAtClose();
    EXPECT_FALSE(test::PathExists(ChangeJournal::PathFor(library)));
    EXPECT_NE(ReadWholeFile(library).find("Title=Acknowledged"), std::string::npos);
}

TEST_F(DurabilityTest, JournalReplaysEditsAndDeletionsAndIgnoresATornTail) {
    WriteWholeFile(library, libraryText(3));
    {
        Program program;
        program.main.FormCreate({});
        // No save may finish: the journal alone must carry the changes.
        ChangeJournal journal; // what a kill would have left
        ASSERT_FALSE(journal.Open(library)); // held by the running program
    }
    EntryTable table;
    std::vector<std::string> deleted;
    {
        ChangeJournal journal;
        ASSERT_TRUE(journal.Open(library));
        ClipEntry changed;
        changed.Fill("Changed", 1, LineList::FromText("new text").View(), "", "", "{G1}");
        journal.RecordEntry(changed, 1);
        journal.RecordDeletion("{g2}", 2);
        ClipEntry fresh;
        fresh.Fill("Fresh", 1, LineList::FromText("fresh").View(), "Work", "", "{NEW}");
        journal.RecordEntry(fresh, 3);
    }
    // A kill in the middle of a fourth record leaves part of it.
    const std::string path = ChangeJournal::PathFor(library);
    WriteWholeFile(path, ReadWholeFile(path) + "E 500 0123456789abcdef\n[{G0}]\r\nTitle=Half");
    const IniStore store(library);
    ReadLibraryFile(store, table);
    ChangeJournal journal;
    ASSERT_TRUE(journal.Open(library));
    EXPECT_EQ(journal.Replay(table, deleted), 3);
    EXPECT_EQ(table[0].Title(), "Entry 0"); // the torn record changed nothing
    EXPECT_EQ(table[1].Title(), "Changed");
    EXPECT_EQ(table[1].Clip().ToList(), StringList {"new text"});
    // The deleted entry's slot is the first free one: the new entry takes it.
    EXPECT_EQ(deleted, StringList {"{g2}"});
    EXPECT_EQ(table[2].Title(), "Fresh");
    EXPECT_EQ(table[2].GUID(), "{NEW}");
    EXPECT_EQ(table[2].Category(), "Work");
    EXPECT_EQ(table.CountInUse(), 3);
    // A save that holds the first two changes leaves the third in the journal.
    journal.SavedUpTo(table.Generation() - 1);
    EntryTable again;
    ReadLibraryFile(store, again);
    journal.Close();
    ASSERT_TRUE(journal.Open(library));
    EXPECT_EQ(journal.Replay(again, deleted), 1);
    EXPECT_EQ(again[3].Title(), "Fresh");
    EXPECT_EQ(again[2].Title(), "Entry 2");
    EXPECT_EQ(again[1].Title(), "Entry 1");
}

TEST_F(DurabilityTest, AJournalNeverFeedsAnotherLibrary) {
    WriteWholeFile(library, libraryText(1));
    const std::string other = home.file("other.fernNest");
    WriteWholeFile(other, libraryText(1));
    {
        ChangeJournal journal;
        ASSERT_TRUE(journal.Open(library));
        ClipEntry entry;
        entry.Fill("Mine", 1, LineList::FromText("x").View(), "", "", "{MINE}");
        journal.RecordEntry(entry, 1);
    }
    // Another library whose journal file happens to be this one.
    std::filesystem::copy_file(ChangeJournal::PathFor(library), ChangeJournal::PathFor(other),
                               std::filesystem::copy_options::overwrite_existing);
    EntryTable table;
    std::vector<std::string> deleted;
    ChangeJournal journal;
    ASSERT_TRUE(journal.Open(other));
    EXPECT_EQ(journal.Replay(table, deleted), 0);
}

TEST_F(DurabilityTest, ASecondInstanceWaitsForItsSaveInstead) {
    WriteWholeFile(library, libraryText(10));
    Program first;
    first.main.FormCreate({});
    Program second; // a second login of the same user on the same library
    second.main.FormCreate({});
    ASSERT_EQ(add(second.main, "From the second", "text").status, kExitOk);
    // Without the journal, which the first holds, the answer came after the save.
    EXPECT_NE(ReadWholeFile(library).find("Title=From the second"), std::string::npos);
}

TEST_F(DurabilityTest, WithMergingOffAnotherProgramsVersionIsKeptBesideAndNamed) {
    writeConfiguration("[Options]\r\nAutoSave=1\r\nNotify=0\r\nShowNotifiers=0\r\nMergeChanges=0\r\n"
                       "LastFile=" + library + "\r\n");
    WriteWholeFile(library, libraryText(3));
    Program program;
    program.main.FormCreate({});
    // Another program adds an entry to the file while this one runs.
    std::string theirs = libraryText(4);
    WriteWholeFile(library, theirs);
    ASSERT_EQ(add(program.main, "Ours", "ours").status, kExitOk);
    program.main.SaveLibraryAtClose();

    std::vector<std::string> copies;
    for (const auto &item : std::filesystem::directory_iterator(home.path())) {
        if (item.path().filename().string().find("(changed elsewhere") != std::string::npos)
            copies.push_back(item.path().string());
    }
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadWholeFile(copies[0]), theirs);
    EXPECT_TRUE(copies[0].ends_with(".fernNest"));
    ASSERT_FALSE(program.desktop.warnings.empty());
    EXPECT_NE(program.desktop.warnings.back().message.find(copies[0]), std::string::npos);
    EXPECT_NE(ReadWholeFile(library).find("Title=Ours"), std::string::npos);
}

TEST_F(DurabilityTest, AFileThatHoldsNoLibraryIsNeverWrittenOver) {
    // UTF-16 text where the last library was: refused at start-up, and then a
    // script's add must not turn it into a library.
    const std::string utf16("\xFF\xFE[\0C\0o\0n\0", 10);
    WriteWholeFile(library, utf16);
    Program program;
    program.main.FormCreate({});
    ASSERT_EQ(program.desktop.warnings.size(), 1u);
    const ScriptResult added = add(program.main, "Added", "text");
    EXPECT_NE(added.status, kExitOk);
    EXPECT_NE(added.error.find("not overwritten"), std::string::npos) << added.error;
    EXPECT_EQ(ReadWholeFile(library), utf16);
}

} // namespace
} // namespace fern
