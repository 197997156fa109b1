#pragma once

// The picker: the history's texts, newest first, then the library's entries, in
// one list that narrows as the user types, for choosing a text from the keyboard
// and pasting it where the caret was.
//
// Order: every word typed must occur (see WordFilter) in a history text, or in an
// entry's title, tags, category or text. Rows whose label (a history text's first
// line, an entry's title) begins with one of the words come first; among equals
// history comes before the library, the history newest first and the library in
// slot order.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

class EntryTable;
class HistoryRing;

class Picker {
public:
    enum class Origin { History, Library };
    struct Row {
        Origin origin;
        int slot;
        bool operator==(const Row &) const = default;
    };
    // How the picker closed: with Enter, Shift+Enter, Ctrl+S, or without a choice.
    enum class Choice { None, Paste, Copy, Keep };

    struct Actions {
        // An entry's text as Copy To puts it on the clipboard (its tags expanded).
        std::function<std::string(int slot)> entryText;
        // Takes a history slot out of the history.
        std::function<void(int slot)> removeHistory;
    };

    Picker(const HistoryRing &history, const EntryTable &entries, Actions actions);

    // The text typed; the rows follow at once. A text that only adds to the last
    // one searches the last rows, not the whole list.
    void SetFilter(std::string_view text);
    const std::string &Filter() const { return m_filter; }
    const std::vector<Row> &Rows() const { return m_rows; }

    // What a row shows: a history text's first line that is not blank, an entry's title.
    std::string_view Label(size_t row) const;
    // Where it comes from: "History", or the entry's category ("Library" without one).
    std::string_view Source(size_t row) const;
    // The text as it would be pasted: a history text as stored, an entry's text
    // with its tags expanded.
    std::string Preview(size_t row) const;

    // Delete: a history row leaves the history and the list, without a question.
    // False for an entry's row, which stays.
    bool Remove(size_t row);

    // The user's choice, as the picker closes.
    void Choose(size_t row, Choice how);
    Choice Chosen() const { return m_choice; }
    std::optional<Row> ChosenRow() const { return m_chosen; }

private:
    std::vector<Row> allRows() const;
    bool matches(const Row &row, const class WordFilter &words) const;
    std::string_view label(const Row &row) const;

    const HistoryRing &m_history;
    const EntryTable &m_entries;
    Actions m_actions;
    std::string m_filter;
    // Every row that holds all the words, in the list's order before the label
    // rule: what a narrowing keystroke searches.
    std::vector<Row> m_hits;
    std::vector<Row> m_rows;
    Choice m_choice = Choice::None;
    std::optional<Row> m_chosen;
};

} // namespace fern
