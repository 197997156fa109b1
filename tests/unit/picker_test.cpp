/*
 * Tests the picker that lists history texts and library entries under a typed filter, the word
 * filter it uses, and the command that runs the picker and acts on the user's choice. PickerTest
 * builds a Picker over a HistoryRing and EntryTable filled in SetUp, with callbacks that give an
 * entry's expanded text and remove a history slot, so filtering, ordering, previews and deletion
 * are checked without a desktop. PickerCommandTest goes through the whole program: queued user
 * callbacks stand in for the picker dialog, and the fake desktop's clipboard, paste log and
 * balloons record what the command did.
 */
#include "app/picker_commands.h"
#include "dialogs/entry_editor.h"
#include "dialogs/picker.h"
#include "library/entry_table.h"
#include "monitor/history_ring.h"
#include "program_test.h"
#include "util/system.h"
#include "util/word_filter.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fern {
namespace {

TEST(WordFilterTest, WordsLetterCaseAndBeginnings) {
    struct Case {
        const char *filter;
        const char *text;
        bool all; // every word occurs
        bool begins; // the text begins with one of them
    };
    // The rows show the rules. Words are split on any whitespace and matched anywhere inside the
    // text. Letter case is ignored with full Unicode upper-casing, as the German and Cyrillic rows
    // check. BeginsWithAny needs only one word at the start, so "2031 inv" begins "Invoice 2031".
    const Case cases[] = {
        {"inv", "Invoice 2031", true, true},
        {"VOICE", "Invoice 2031", true, false},
        {"2031 inv", "Invoice 2031", true, true},
        {"inv 2032", "Invoice 2031", false, true},
        {"  inv\t ", "Invoice 2031", true, true},
        {"q", "no such letter", false, false},
        {"größe", "Die GRÖßE zählt", true, false}, // Unicode upper-casing
        {"мир", "Привет, МИР", true, false},
        {"привет", "Привет, МИР", true, true},
        {"é", "café", true, false},
        {"#sig#", "Kind regards, #SIG#", true, false},
    };
    for (const Case &c : cases) {
        const WordFilter words(c.filter);
        // Starts true, so a filter with no words counts as matching any text.
        bool all = true;
        for (size_t w = 0; w < words.Count(); ++w)
            all = all && words.In(w, c.text);
        EXPECT_EQ(all, c.all) << c.filter << " in " << c.text;
        EXPECT_EQ(words.BeginsWithAny(c.text), c.begins) << c.filter << " begins " << c.text;
    }
    EXPECT_TRUE(WordFilter(" \t\n").Empty());
}

class PickerTest : public ::testing::Test {
protected:
    // History slots 0 to 2 are filled oldest first. Slot 2 opens with blank lines, and the
    // expected labels show those are skipped, with only the first line of a multi-line text used.
    // Entries go into slots 0, 1, 5 and 7, leaving gaps, and their categories and tags give the
    // filter more fields to match.
    void SetUp() override {
        history.Record("git push origin main", "D"); // slot 0
        history.Record("Invoice number 4711\nsecond line", "D"); // slot 1
        history.Record("\n  \nmeeting at noon", "D"); // slot 2, newest
        addEntry(0, "Signature", "Kind regards,\nAlex", "", "sig");
        addEntry(1, "Invoice template", "Dear customer", "Work", "billing");
        addEntry(5, "Postal address", "1 Fern Lane", "Home", "");
        addEntry(7, "Meeting notes", "Agenda", "Work", "invoice");
    }
    void addEntry(int slot, const char *title, const char *text, const char *category,
                  const char *tags) {
        // Each entry gets its own GUID built from its slot, such as "{G5}".
        entries.Edit(slot).Fill(title, 1, LineList::FromText(text).View(), category, tags,
                                "{G" + std::to_string(slot) + "}");
    }
    Picker picker() {
        // The first callback answers "expanded N" so an entry preview can be told apart from
        // stored text. The second records the slot and takes it out of the ring, so tests see both
        // that the picker asked and that the history changed. It captures this, which holds
        // because every picker lives inside the fixture's test.
        return Picker(history, entries,
                      {[](int slot) { return "expanded " + std::to_string(slot); },
                       [this](int slot) {
                           removed.push_back(slot);
                           history.Remove(slot);
                       }});
    }
    static std::vector<std::string> labels(const Picker &p) {
        std::vector<std::string> out;
        for (size_t row = 0; row < p.Rows().size(); ++row)
            out.emplace_back(p.Label(row));
        return out;
    }

    HistoryRing history;
    EntryTable entries;
    std::vector<int> removed;
};

// The cases pin the ordering. With no filter, history comes newest first, then entries in slot
// order. With words, labels that begin with one come first, and history leads entries among
// equals. For "invoice", both labels starting with Invoice lead, and "Meeting notes" matches only
// through its tag, so it comes last.
TEST_F(PickerTest, FiltersAndOrdersTheRows) {
    struct Case {
        const char *filter;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        // Nothing typed: history newest first, then the library in slot order.
        {"", {"meeting at noon", "Invoice number 4711", "git push origin main", "Signature",
              "Invoice template", "Postal address", "Meeting notes"}},
        // Labels that begin with the word first; history before the library among equals.
        {"invoice", {"Invoice number 4711", "Invoice template", "Meeting notes"}},
        {"meet", {"meeting at noon", "Meeting notes"}},
        // Every word must occur, in any field: title, tags, category or text.
        {"work invoice", {"Invoice template", "Meeting notes"}},
        {"billing", {"Invoice template"}},
        {"home lane", {"Postal address"}},
        {"regards", {"Signature"}},
        {"second", {"Invoice number 4711"}},
        // A word inside a label does not make it begin with it.
        {"noon", {"meeting at noon"}},
        {"zzz", {}},
    };
    for (const Case &c : cases) {
        // A fresh picker for each case, so narrowing left over from an earlier filter cannot hide
        // rows.
        Picker p = picker();
        p.SetFilter(c.filter);
        EXPECT_EQ(labels(p), c.labels) << "filter: " << c.filter;
    }
}

TEST_F(PickerTest, TypingOnNarrowsAndDeletingWidensAgain) {
    Picker p = picker();
    // "inv w" needs a second word, which only the two entries in category Work supply. The history
    // row drops out here, and the next check shows it returns when the filter is shortened.
    for (const char *typed : {"i", "in", "inv", "inv ", "inv w"})
        p.SetFilter(typed);
    EXPECT_EQ(labels(p), (std::vector<std::string> {"Invoice template", "Meeting notes"}));
    // Back to a shorter text: rows that the longer one left out come back.
    p.SetFilter("inv");
    EXPECT_EQ(labels(p), (std::vector<std::string> {"Invoice number 4711", "Invoice template",
                                                    "Meeting notes"}));
    p.SetFilter("sig");
    EXPECT_EQ(labels(p), (std::vector<std::string> {"Signature"}));
    p.SetFilter("");
    // An empty filter brings back all three history rows and all four entries.
    EXPECT_EQ(p.Rows().size(), size_t(7));
}

TEST_F(PickerTest, SourcesAndPreviews) {
    Picker p = picker();
    p.SetFilter("invoice");
    // Source gives "History" for a history row and the category for an entry, falling back to
    // "Library" when the category is empty.
    EXPECT_EQ(p.Source(0), "History");
    EXPECT_EQ(p.Source(1), "Work");
    // The history text exactly as stored; an entry's as Copy To would put it.
    EXPECT_EQ(p.Preview(0), "Invoice number 4711\nsecond line\n");
    EXPECT_EQ(p.Preview(1), "expanded 1");
    p.SetFilter("sig");
    EXPECT_EQ(p.Source(0), "Library"); // no category
}

TEST_F(PickerTest, DeleteTakesAHistoryRowOutAndLeavesEntries) {
    Picker p = picker();
    p.SetFilter("invoice");
    // Row 1 under this filter is an entry, so Remove refuses and the callback is not called.
    EXPECT_FALSE(p.Remove(1)); // an entry
    EXPECT_TRUE(removed.empty());
    EXPECT_TRUE(p.Remove(0));
    // Row 0 stands for history slot 1, and it is the slot, not the row, that reaches the callback.
    EXPECT_EQ(removed, (std::vector<int> {1}));
    EXPECT_FALSE(history[1].Used);
    EXPECT_EQ(labels(p), (std::vector<std::string> {"Invoice template", "Meeting notes"}));
    // Narrowing on does not bring it back.
    p.SetFilter("invoice templ");
    EXPECT_EQ(labels(p), (std::vector<std::string> {"Invoice template"}));
    // Only one row is left, so row 5 is out of range and Remove answers false.
    EXPECT_FALSE(p.Remove(5));
}

TEST_F(PickerTest, TheChoiceAndWhatCanBeKept) {
    Picker p = picker();
    EXPECT_EQ(p.Chosen(), Picker::Choice::None);
    // Unfiltered, rows 0 to 2 are history slots 2, 1 and 0, and rows 3 to 6 are entries in slot
    // order. Row 3 is therefore the entry in slot 0, and Keep is ignored for it.
    p.Choose(3, Picker::Choice::Keep); // an entry cannot be kept again
    EXPECT_EQ(p.Chosen(), Picker::Choice::None);
    p.Choose(1, Picker::Choice::Keep);
    EXPECT_EQ(p.Chosen(), Picker::Choice::Keep);
    EXPECT_EQ(p.ChosenRow(), (Picker::Row {Picker::Origin::History, 1}));
    p.Choose(4, Picker::Choice::Paste);
    // Row 4 is the second entry, in slot 1.
    EXPECT_EQ(p.ChosenRow(), (Picker::Row {Picker::Origin::Library, 1}));
    p.Choose(99, Picker::Choice::Paste);
    // An out-of-range row leaves no chosen row.
    EXPECT_FALSE(p.ChosenRow());
}

TEST_F(PickerTest, AnEmptyHistoryAndAClearedOne) {
    HistoryRing empty;
    // Empty callbacks suffice here because nothing is previewed or removed. With no history, only
    // the four entries are listed.
    Picker none(empty, entries, {});
    EXPECT_EQ(none.Rows().size(), size_t(4));
    history.Clear();
    Picker cleared = picker();
    EXPECT_EQ(cleared.Rows().size(), size_t(4));
}

} // namespace
} // namespace fern

namespace fern {
namespace {

TEST(PasteKeystrokeTest, TerminalsTakeCtrlShiftV) {
    struct Case {
        const char *windowClass;
        const char *userTerminals;
        PasteKeystroke keystroke;
    };
    // The class string holds two words, and a match on either one is enough. Known terminal names
    // get Ctrl+Shift+V. The user's list is comma-separated, with spaces around names ignored, and
    // it adds to the known names. Names must match whole, so a longer word that merely starts with
    // one does not count.
    const Case cases[] = {
        {"xterm XTerm", "", PasteKeystroke::CtrlShiftV},
        {"gnome-terminal-server Gnome-terminal", "", PasteKeystroke::CtrlShiftV},
        {"Alacritty Alacritty", "", PasteKeystroke::CtrlShiftV},
        {"kitty kitty", "", PasteKeystroke::CtrlShiftV},
        {"navigator Firefox", "", PasteKeystroke::CtrlV},
        {"", "", PasteKeystroke::CtrlV},
        {"wezterm org.wezfurlong.wezterm", "", PasteKeystroke::CtrlV},
        {"wezterm org.wezfurlong.wezterm", "st, wezterm", PasteKeystroke::CtrlShiftV},
        {"xtermish Other", "", PasteKeystroke::CtrlV}, // whole names only
    };
    for (const Case &c : cases)
        EXPECT_EQ(PasteKeystrokeFor(c.windowClass, c.userTerminals), c.keystroke) << c.windowClass;
}

class PickerCommandTest : public test::ProgramTest {
protected:
    void SetUp() override {
        // The entry's second line "#user#" expands to the current user's name. The options turn
        // off notifications and the catcher and name "st" as a terminal.
        openLibrary("[Contents]\r\nCount=1\r\n1={S}\r\n[{S}]\r\nTitle=Signature\r\nGUID={S}\r\n"
                    "ClipCount=2\r\nClipLine0=Kind regards,\r\nClipLine1=#user#\r\n",
                    "Notify=0\r\nCatcher=0\r\nTerminals=st\r\n");
        // Two ticks record two history texts, so "second copy" is newest and stays on the
        // clipboard.
        copy("first copy");
        copy("second copy");
        // The window that has the keyboard, with id 77, is where a paste is expected to go.
        desktop.keyboardWindow = {77, "editor Editor"};
        // Clears start-up traces, so each test sees only what the picker command did.
        desktop.ClearLog();
        desktop.balloons.clear();
    }
    // The user in the picker: types, then closes it as given.
    void pick(const char *typed, Picker::Choice how, size_t row = 0) {
        // The callback is queued before Run and is run by the fake desktop when the picker opens.
        // It is captured by value since it outlives this call's stack frame only within Run.
        // Choice None closes the picker as cancelled, anything else as OK.
        desktop.Users<Picker>().push_back([=](Picker &picker) {
            picker.SetFilter(typed);
            picker.Choose(row, how);
            return how == Picker::Choice::None ? mrCancel : mrOK;
        });
        main.Run(MenuCommand::ToolsPicker);
    }
};

TEST_F(PickerCommandTest, AnEntryIsPastedAsCopyToPutsItAndNotRecorded) {
    pick("sig", Picker::Choice::Paste);
    // The clipboard holds the entry as expanded, with "#user#" replaced by the user's name.
    EXPECT_EQ(desktop.clipboard, "Kind regards,\n" + GetCurrentUserName());
    ASSERT_EQ(desktop.pastedInto.size(), size_t(1));
    EXPECT_EQ(desktop.pastedInto[0], std::make_pair(uint64_t(77), PasteKeystroke::CtrlV));
    EXPECT_TRUE(desktop.balloons.empty());
    const int newest = main.History().HistoryIndex();
    main.tmrClipTimer();
    // The poll after the paste records nothing, so pasting an entry does not add it to the
    // history.
    EXPECT_EQ(main.History().HistoryIndex(), newest); // not a change
}

TEST_F(PickerCommandTest, AHistoryTextIsWhatItsItemPutsAndThePollRecordsIt) {
    pick("first", Picker::Choice::Paste);
    // The history text arrives with a trailing newline, as its menu item would put it.
    EXPECT_EQ(desktop.clipboard, "first copy\n");
    EXPECT_EQ(desktop.pastedInto.size(), size_t(1));
    const int newest = main.History().HistoryIndex();
    main.tmrClipTimer();
    // Here the following poll does record the pasted text as a new history item.
    EXPECT_EQ(main.History().HistoryIndex(), newest + 1);
}

TEST_F(PickerCommandTest, ShiftEnterCopiesOnlyAndEscapeDoesNothing) {
    pick("", Picker::Choice::None);
    // Cancelling leaves the newest copy untouched on the clipboard.
    EXPECT_EQ(desktop.clipboard, "second copy");
    pick("second", Picker::Choice::Copy);
    EXPECT_EQ(desktop.clipboard, "second copy\n");
    EXPECT_TRUE(desktop.pastedInto.empty());
}

TEST_F(PickerCommandTest, ATerminalGetsCtrlShiftV) {
    desktop.keyboardWindow = {5, "st St"}; // named in the settings
    pick("sig", Picker::Choice::Paste);
    ASSERT_EQ(desktop.pastedInto.size(), size_t(1));
    EXPECT_EQ(desktop.pastedInto[0].second, PasteKeystroke::CtrlShiftV);
}

TEST_F(PickerCommandTest, WherePastingCannotWorkTheUserIsToldOnce) {
    // This configuration replaces the fixture's options, so notifications are on again and no
    // terminals are listed. A second Program then starts in the same home.
    writeConfiguration("[Options]\r\nLastFile=" + libraryFile + "\r\nShowNotifiers=1\r\n");
    test::Program program;
    program.main.FormCreate({});
    program.desktop.canPaste = false;
    // Two paste attempts where pasting cannot work. The clipboard is still set, nothing is pasted,
    // and the balloon that tells the user to paste with Ctrl+V appears once across both.
    for (int i = 0; i < 2; ++i) {
        program.desktop.Users<Picker>().push_back([](Picker &picker) {
            picker.Choose(0, Picker::Choice::Paste);
            return mrOK;
        });
        program.main.Run(MenuCommand::ToolsPicker);
    }
    EXPECT_TRUE(program.desktop.pastedInto.empty());
    EXPECT_EQ(program.desktop.clipboard, "Kind regards,\n" + GetCurrentUserName());
    const auto told = std::count_if(
        program.desktop.balloons.begin(), program.desktop.balloons.end(), [](const auto &balloon) {
            return balloon.message.find("paste it with Ctrl+V") != std::string::npos;
        });
    EXPECT_EQ(told, 1);
}

TEST_F(PickerCommandTest, CtrlSKeepsAHistoryTextThroughTheEntryEditor) {
    // Queued before pick, because Keep opens the entry editor inside the same Run. The editor
    // starts with the history text as both text and title, and the test renames it so the new
    // entry can be found.
    desktop.Users<EntryEditor>().push_back([](EntryEditor &editor) {
        EXPECT_EQ(editor.text, "first copy\n");
        EXPECT_EQ(editor.title, "first copy\n");
        editor.title = "Kept";
        return mrOK;
    });
    pick("first", Picker::Choice::Keep);
    EXPECT_NE(slotTitled("Kept"), -1);
    EXPECT_TRUE(desktop.pastedInto.empty());
}

TEST_F(PickerCommandTest, DeleteInThePickerTakesTheSlotOutOfTheHistory) {
    // "first copy" was recorded first and sits in slot 0. Removing it from the picker empties that
    // slot even though the picker is then cancelled, while slot 1 stays in use.
    desktop.Users<Picker>().push_back([](Picker &picker) {
        picker.SetFilter("first");
        EXPECT_TRUE(picker.Remove(0));
        return mrCancel;
    });
    main.Run(MenuCommand::ToolsPicker);
    EXPECT_FALSE(main.History()[0].Used);
    EXPECT_TRUE(main.History()[1].Used);
}

} // namespace
} // namespace fern
