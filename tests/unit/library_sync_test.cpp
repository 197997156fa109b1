// One library file that another program (a sync engine) changes while this one
// runs: reloaded when nothing here is unsaved, merged by GUID when something is,
// the user asked when merging is off, conflict copies merged and trashed.

#include "app/tfrm_main.h"
#include "dialogs/entry_editor.h"
#include "library/entry_table.h"
#include "program_test.h"
#include "test_support.h"
#include "util/atomic_file.h"
#include "util/io_error.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace fern {
namespace {

using test::ReadWholeFile;
using test::WriteWholeFile;

// "GUID|title|text" items as a library file.
std::string libraryOf(const StringList &items) {
    // The [Contents] index takes a count and numbered GUID references, and the entry sections are
    // built separately so the index comes before all of them. Each item splits at its first two
    // '|' signs: "{A}|Alpha|a" gives a=3 and b=9, so the GUID is "{A}", the title "Alpha" and the
    // text "a".
    std::string contents = "[Contents]\r\nCount=" + std::to_string(items.size()) + "\r\n";
    std::string sections;
    int n = 0;
    for (const std::string &item : items) {
        const size_t a = item.find('|');
        const size_t b = item.find('|', a + 1);
        const std::string guid = item.substr(0, a);
        contents += std::to_string(++n) + "=" + guid + "\r\n";
        // Each entry gets type 0 and exactly one clip line, the text after the second '|'.
        sections += "[" + guid + "]\r\nTitle=" + item.substr(a + 1, b - a - 1) + "\r\nType=0\r\nGUID="
            + guid + "\r\nClipCount=1\r\nClipLine0=" + item.substr(b + 1) + "\r\n\r\n";
    }
    return contents + "\r\n" + sections;
}

class LibrarySyncTest : public test::ProgramTest {
protected:
    void start(const std::string &options = "") {
        // The caller's options go in front of the defaults AutoSave=1, Notify=0 and
        // ShowNotifiers=1.
        openLibrary(libraryOf({"{A}|Alpha|a", "{B}|Beta|b", "{C}|Gamma|c"}),
                    options + "AutoSave=1\r\nNotify=0\r\nShowNotifiers=1\r\n");
    }
    // Another program replaces the file, as a sync engine does: by a rename.
    void theyWrite(const StringList &items) { AtomicFile::WriteAll(libraryFile, libraryOf(items)); }
    // The watcher's report, then ticks until the background reload is in.
    void noticed() {
        // Reports the change the way the watcher would. The reload finishes in the background, so
        // settle drives it to the end.
        main.LibraryFileChanged();
        settle();
    }
    // Ticks until no save or reload is under way.
    void settle() {
        // The 20-second deadline makes a hang fail the assertion below instead of blocking
        // forever. Each tick of the clip timer is what moves pending saves and reloads forward in
        // this loop.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (main.HasPendingWork() && std::chrono::steady_clock::now() < deadline) {
            main.tmrClipTimer();
            std::this_thread::yield();
        }
        // A failed ASSERT returns only from settle, not from the calling test, which then goes on.
        ASSERT_FALSE(main.HasPendingWork());
    }
    std::string entry(std::string_view title) const {
        // A missing title gives a negative slot and therefore "", so an absent entry compares
        // equal to empty text.
        const int slot = slotTitled(title);
        return slot < 0 ? "" : std::string(main.Entries()[slot].Clip().Joined());
    }
    bool ballooned(std::string_view text) const {
        for (const auto &balloon : desktop.balloons) {
            if (balloon.message.find(text) != std::string::npos)
                return true;
        }
        return false;
    }
    std::string trash() const { return home.file(".local/share/Trash"); }
};

TEST_F(LibrarySyncTest, AChangeOnDiskIsReloadedWhenNothingHereIsUnsaved) {
    start();
    // History is kept apart from the library. The copied text must still be in it after the
    // reload.
    copy("kept in the history");
    theyWrite({"{B}|Beta|b2", "{A}|Alpha|a", "{D}|Delta|d"});
    noticed();
    EXPECT_EQ(titles(), (StringList {"Beta", "Alpha", "Delta"}));
    EXPECT_EQ(entry("Beta"), "b2");
    EXPECT_TRUE(ballooned("Library updated from disk"));
    // The state loaded from disk matches the file, so nothing counts as modified.
    EXPECT_FALSE(main.Modified());
    bool kept = false;
    // Every slot is searched because the test does not fix the copy's position.
    for (int i = 0; i < HistoryRing::kSlotCount; ++i)
        kept = kept || main.History()[i].Text.View().Joined() == "kept in the history";
    EXPECT_TRUE(kept);
    // The reload counts as read: the next change here merges against it.
    main.HandleRequest({"--add", "Epsilon", "--input", "e"});
    settle();
    // The saved file holds the disk's changes plus Epsilon and still has no Gamma, so the save
    // started from the reloaded state and not the older one.
    const std::string file = ReadWholeFile(libraryFile);
    EXPECT_NE(file.find("ClipLine0=b2"), std::string::npos);
    EXPECT_NE(file.find("Title=Epsilon"), std::string::npos);
    EXPECT_NE(file.find("Title=Delta"), std::string::npos);
    EXPECT_EQ(file.find("Title=Gamma"), std::string::npos);
}

TEST_F(LibrarySyncTest, ChangesOnBothSidesAreMergedAndAConflictKeepsBoth) {
    // With AutoSave off the local edits stay unsaved, so the disk change must be merged rather
    // than reloaded.
    start("AutoSave=0\r\n");
    // Here: Alpha edited, Gamma deleted; not saved (AutoSave off).
    desktop.Users<EntryEditor>().push_back([](EntryEditor &editor) {
        editor.title = "Alpha";
        editor.text = "a here";
        return int(mrOK);
    });
    main.Run(MenuCommand::EditItem, slotTitled("Alpha"));
    // This answers the delete confirmation for Gamma.
    desktop.answers.push_back(mrYes);
    main.Run(MenuCommand::DeleteItem, slotTitled("Gamma"));
    // There: Alpha edited differently, Beta edited, Delta added.
    theyWrite({"{A}|Alpha|a there", "{B}|Beta|b there", "{C}|Gamma|c", "{D}|Delta|d"});
    noticed();
    // With AutoSave off nothing is written until the user saves; then it merges.
    EXPECT_EQ(entry("Beta"), "b");
    // The save merges. Alpha, changed on both sides, keeps its name with the disk's text, and the
    // local text becomes a new entry at the end. Gamma, unchanged there and deleted here, stays
    // deleted.
    main.Run(MenuCommand::FileSave);
    const StringList merged = titles();
    ASSERT_EQ(merged.size(), 4u);
    EXPECT_EQ(StringList(merged.begin(), merged.begin() + 3),
              (StringList {"Alpha", "Beta", "Delta"}));
    EXPECT_TRUE(merged[3].starts_with("Alpha (conflict ")) << merged[3];
    EXPECT_EQ(entry("Alpha"), "a there");
    EXPECT_EQ(entry(merged[3]), "a here");
    EXPECT_EQ(entry("Beta"), "b there");
    EXPECT_FALSE(main.Modified());
    const std::string file = ReadWholeFile(libraryFile);
    EXPECT_EQ(file.find("Title=Gamma"), std::string::npos);
    EXPECT_NE(file.find("Title=" + merged[3]), std::string::npos);
    EXPECT_TRUE(ballooned("both versions are kept"));
}

TEST_F(LibrarySyncTest, ASaveThatFindsTheFileChangedMergesInsteadOfOverwriting) {
    start();
    // The file changes before any change report, so it is the add's automatic save that must
    // notice the difference.
    theyWrite({"{A}|Alpha|a", "{B}|Beta|b", "{C}|Gamma|c", "{D}|Delta|d"});
    // Before the watcher said anything: the add's own save finds the change.
    main.HandleRequest({"--add", "Omega", "--input", "o"});
    noticed();
    EXPECT_EQ(titles(), (StringList {"Alpha", "Beta", "Gamma", "Delta", "Omega"}));
    const std::string file = ReadWholeFile(libraryFile);
    EXPECT_NE(file.find("Title=Delta"), std::string::npos);
    EXPECT_NE(file.find("Title=Omega"), std::string::npos);
    // No "changed elsewhere" file, the name the keep-mine choice uses, may appear: the merge
    // replaces the need to keep the disk's version beside.
    for (const auto &item : std::filesystem::directory_iterator(home.path()))
        EXPECT_EQ(item.path().filename().string().find("changed elsewhere"), std::string::npos);
}

TEST_F(LibrarySyncTest, AnEditorOpenDuringAMergeEditsTheEntryWhereverItMoved) {
    start();
    // This runs while the editor is open. Its merge moves Alpha from slot 0 to slot 2, so the edit
    // must follow the entry itself and not the slot number given at the call below.
    desktop.Users<EntryEditor>().push_back([this](EntryEditor &editor) {
        // While the editor is open, another machine puts two entries before Alpha
        // and a catch here merges that in.
        theyWrite({"{X}|Ex|x", "{Y}|Why|y", "{A}|Alpha|a", "{B}|Beta|b", "{C}|Gamma|c"});
        main.HandleRequest({"--add", "Omega", "--input", "o"});
        editor.text = "edited";
        return int(mrOK);
    });
    main.Run(MenuCommand::EditItem, slotTitled("Alpha"));
    EXPECT_EQ(entry("Alpha"), "edited");
    EXPECT_EQ(entry("Ex"), "x");
    // The six entries are Ex, Why, Alpha, Beta, Gamma and Omega.
    EXPECT_EQ(titles().size(), 6u);
}

TEST_F(LibrarySyncTest, WithMergingOffTheUserChooses) {
    struct Row {
        const char *name;
        int choice;
        StringList titles;
    };
    // Each row gives the answer queued for the choice dialog (-1 means it was closed) and the
    // titles expected afterwards. Merge keeps Omega and takes the disk's deletion of Beta and
    // Gamma.
    const Row rows[] = {
        {"reload: this program's change is dropped", 0, {"Alpha", "Delta"}},
        {"keep mine: the disk's version is kept beside", 1, {"Alpha", "Beta", "Gamma", "Omega"}},
        {"merge", 2, {"Alpha", "Delta", "Omega"}},
        {"closed: nothing happens now", -1, {"Alpha", "Beta", "Gamma", "Omega"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a fresh program on a freshly opened library, so no state carries over
        // between rows.
        test::Program program;
        openLibrary(libraryOf({"{A}|Alpha|a", "{B}|Beta|b", "{C}|Gamma|c"}),
                    "AutoSave=0\r\nMergeChanges=0\r\n", false);
        program.main.FormCreate({});
        // Omega is added unsaved (AutoSave=0) before the disk drops Beta and Gamma and adds Delta.
        program.main.HandleRequest({"--add", "Omega", "--input", "o"});
        theyWrite({"{A}|Alpha|a", "{D}|Delta|d"});
        program.desktop.choices.push_back(row.choice);
        program.main.LibraryFileChanged();
        StringList now;
        for (int i = 0; i < EntryTable::kSlotCount; ++i) {
            if (program.main.Entries()[i].InUse())
                now.emplace_back(program.main.Entries()[i].Title());
        }
        EXPECT_EQ(now, row.titles);
        // The dialog must have been shown and have consumed the queued answer.
        EXPECT_TRUE(program.desktop.choices.empty());
        // The home folder must first be non-empty. Then it is searched for a "changed elsewhere"
        // file, which is removed so the next row starts without it. Only the keep-mine row may
        // produce one.
        const bool keptBeside = std::filesystem::directory_iterator(home.path())
            != std::filesystem::directory_iterator()
            && [&] {
                   for (const auto &item : std::filesystem::directory_iterator(home.path()))
                       if (item.path().filename().string().find("changed elsewhere")
                           != std::string::npos) {
                           std::filesystem::remove(item.path());
                           return true;
                       }
                   return false;
               }();
        EXPECT_EQ(keptBeside, row.choice == 1);
    }
}

TEST_F(LibrarySyncTest, ConflictCopiesAreMergedAndMovedToTheTrash) {
    start();
    const std::string copyName = "lib.sync-conflict-20261216-093012-ABCDEFG.fernNest";
    const std::string copy = home.file(copyName);
    // The copy has different text for Beta and adds Eta. Alpha is the same as the library's.
    WriteWholeFile(copy, libraryOf({"{A}|Alpha|a", "{B}|Beta|b other", "{E}|Eta|e"}));
    noticed();
    const StringList merged = titles();
    // The five entries are Alpha, Beta, Gamma, a conflict entry holding the copy's Beta text, and
    // Eta. The conflict title is built from parts of the copy's file name.
    ASSERT_EQ(merged.size(), 5u);
    EXPECT_EQ(merged[3], "Beta (conflict ABCDEFG 2026-12-16 09.30)");
    EXPECT_EQ(merged[4], "Eta");
    EXPECT_NE(ReadWholeFile(libraryFile).find("Title=Eta"), std::string::npos);
    EXPECT_TRUE(desktop.warnings.empty());
    EXPECT_FALSE(std::filesystem::exists(copy));
    // The copy goes to the freedesktop trash layout: the file under files/, and a .trashinfo under
    // info/ holding its original path and deletion date.
    EXPECT_TRUE(std::filesystem::exists(trash() + "/files/" + copyName));
    const std::string note = ReadWholeFile(trash() + "/info/" + copyName + ".trashinfo");
    EXPECT_NE(note.find("[Trash Info]\nPath=" + copy + "\nDeletionDate="), std::string::npos)
        << note;
    EXPECT_TRUE(ballooned("Merged the Syncthing conflict copy"));

    // A copy from before this program's own edit is no conflict: the edit stays.
    main.HandleRequest({"--set", "Eta", "--input", "e2"});
    settle();
    const std::string older = home.file("lib.sync-conflict-20261216-100000-ABCDEFG.fernNest");
    WriteWholeFile(older, libraryOf({"{E}|Eta|e"}));
    noticed();
    EXPECT_EQ(titles().size(), 5u);
    EXPECT_EQ(entry("Eta"), "e2");
    EXPECT_FALSE(std::filesystem::exists(older));

    // A damaged copy is named in a warning once and left where it is.
    const std::string damaged = home.file("lib (conflicted copy 2026-12-16 101010).fernNest");
    WriteWholeFile(damaged, std::string("\xFF\xFE[\0C\0", 6));
    // Two reports in a row show that the damaged copy is warned about only once and is left in
    // place.
    noticed();
    noticed();
    EXPECT_TRUE(std::filesystem::exists(damaged));
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_NE(desktop.warnings[0].message.find("was not merged"), std::string::npos);
    EXPECT_EQ(titles().size(), 5u);
}

TEST_F(LibrarySyncTest, AFileThatIsNoLibraryIsNeverMerged) {
    start();
    main.HandleRequest({"--add", "Omega", "--input", "o"});
    settle();
    const std::string foreign = "just some notes\r\n";
    // The library is replaced by text that is not a library. Psi is then added here while that
    // file sits on disk.
    AtomicFile::WriteAll(libraryFile, foreign);
    main.HandleRequest({"--add", "Psi", "--input", "p"});
    // The failure reaches the caller as IoError. Afterwards the foreign file is never overwritten,
    // and Psi stays in memory.
    EXPECT_THROW(main.LibraryFileChanged(), IoError);
    settle();
    EXPECT_EQ(ReadWholeFile(libraryFile), foreign);
    EXPECT_NE(slotTitled("Psi"), -1);
}

TEST_F(LibrarySyncTest, WhatPassesTheLimitIsKeptInAFileBeside) {
    StringList full;
    // These are exactly enough entries, each with its own GUID, to fill every slot.
    for (int i = 0; i < EntryTable::kSlotCount; ++i)
        full.push_back("{F" + std::to_string(i) + "}|F" + std::to_string(i) + "|f");
    start();
    main.HandleRequest({"--add", "Omega", "--input", "o"});
    settle();
    // The disk now holds a full table without Omega. Omega was already saved, so its absence
    // counts as a deletion over there.
    theyWrite(full);
    main.HandleRequest({"--add", "Psi", "--input", "p"});
    noticed();
    // The disk's entries fill every slot. Psi, which exists only here, must go to the "(did not
    // fit" file, and the warning names that file's path.
    EXPECT_EQ(main.Entries().CountInUse(), EntryTable::kSlotCount);
    std::string beside;
    for (const auto &item : std::filesystem::directory_iterator(home.path())) {
        if (item.path().filename().string().find("(did not fit ") != std::string::npos)
            beside = item.path().string();
    }
    ASSERT_FALSE(beside.empty());
    // Omega was saved, so the other side deleted it; Psi is new here and did not fit.
    const std::string left = ReadWholeFile(beside);
    EXPECT_EQ(left.find("Title=Omega"), std::string::npos);
    EXPECT_NE(left.find("Title=Psi"), std::string::npos);
    ASSERT_FALSE(desktop.warnings.empty());
    EXPECT_NE(desktop.warnings.back().message.find(beside), std::string::npos);
}

} // namespace
} // namespace fern
