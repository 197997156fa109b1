#include "dialogs/picker.h"
#include "library/entry_table.h"
#include "monitor/history_ring.h"
#include "util/word_filter.h"

#include <gtest/gtest.h>

namespace fern {
namespace {

TEST(WordFilterTest, WordsLetterCaseAndBeginnings) {
    struct Case {
        const char *filter;
        const char *text;
        bool all; // every word occurs
        bool begins; // the text begins with one of them
    };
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
        entries.Edit(slot).Fill(title, 1, LineList::FromText(text).View(), category, tags,
                                "{G" + std::to_string(slot) + "}");
    }
    Picker picker() {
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
        Picker p = picker();
        p.SetFilter(c.filter);
        EXPECT_EQ(labels(p), c.labels) << "filter: " << c.filter;
    }
}

TEST_F(PickerTest, TypingOnNarrowsAndDeletingWidensAgain) {
    Picker p = picker();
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
    EXPECT_EQ(p.Rows().size(), size_t(7));
}

TEST_F(PickerTest, SourcesAndPreviews) {
    Picker p = picker();
    p.SetFilter("invoice");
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
    EXPECT_FALSE(p.Remove(1)); // an entry
    EXPECT_TRUE(removed.empty());
    EXPECT_TRUE(p.Remove(0));
    EXPECT_EQ(removed, (std::vector<int> {1}));
    EXPECT_FALSE(history[1].Used);
    EXPECT_EQ(labels(p), (std::vector<std::string> {"Invoice template", "Meeting notes"}));
    // Narrowing on does not bring it back.
    p.SetFilter("invoice templ");
    EXPECT_EQ(labels(p), (std::vector<std::string> {"Invoice template"}));
    EXPECT_FALSE(p.Remove(5));
}

TEST_F(PickerTest, TheChoiceAndWhatCanBeKept) {
    Picker p = picker();
    EXPECT_EQ(p.Chosen(), Picker::Choice::None);
    p.Choose(3, Picker::Choice::Keep); // an entry cannot be kept again
    EXPECT_EQ(p.Chosen(), Picker::Choice::None);
    p.Choose(1, Picker::Choice::Keep);
    EXPECT_EQ(p.Chosen(), Picker::Choice::Keep);
    EXPECT_EQ(p.ChosenRow(), (Picker::Row {Picker::Origin::History, 1}));
    p.Choose(4, Picker::Choice::Paste);
    EXPECT_EQ(p.ChosenRow(), (Picker::Row {Picker::Origin::Library, 1}));
    p.Choose(99, Picker::Choice::Paste);
    EXPECT_FALSE(p.ChosenRow());
}

TEST_F(PickerTest, AnEmptyHistoryAndAClearedOne) {
    HistoryRing empty;
    Picker none(empty, entries, {});
    EXPECT_EQ(none.Rows().size(), size_t(4));
    history.Clear();
    Picker cleared = picker();
    EXPECT_EQ(cleared.Rows().size(), size_t(4));
}

} // namespace
} // namespace fern
