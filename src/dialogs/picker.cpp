/*
 * Builds and filters the picker's rows over the history ring and the entry table, which it only
 * reads through references. allRows lists used history slots newest first, then in-use entries in
 * slot order. SetFilter keeps m_hits, the rows holding every typed word, and derives m_rows from
 * it by moving label matches to the front. Remove and Choose take indexes into m_rows, so a row
 * number holds only for the current filter.
 */
#include "dialogs/picker.h"

#include "library/entry_table.h"
#include "monitor/history_ring.h"
#include "util/text.h"
#include "util/word_filter.h"

#include <algorithm>

namespace fern {

Picker::Picker(const HistoryRing &history, const EntryTable &entries, Actions actions)
    : m_history(history)
    , m_entries(entries)
    , m_actions(std::move(actions))
    , m_hits(allRows())
    , m_rows(m_hits) { }

std::vector<Picker::Row> Picker::allRows() const {
    std::vector<Row> rows;
    const int newest = m_history.HistoryIndex();
    // Walks back from the newest slot with wrap-around: with a ring of 10 slots and newest 2, the
    // order is 2, 1, 0, 9, …, 3. A negative newest index lists no history rows.
    for (int back = 0; newest >= 0 && back < HistoryRing::kSlotCount; ++back) {
        const int slot = (newest - back + HistoryRing::kSlotCount) % HistoryRing::kSlotCount;
        if (m_history[slot].Used)
            rows.push_back({Origin::History, slot});
    }
    for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
        if (m_entries[slot].InUse())
            rows.push_back({Origin::Library, slot});
    }
    return rows;
}

bool Picker::matches(const Row &row, const WordFilter &words) const {
    for (size_t word = 0; word < words.Count(); ++word) {
        bool found;
        if (row.origin == Origin::History) {
            found = words.In(word, m_history[row.slot].Text.View().Joined());
        } else {
            const ClipEntry &entry = m_entries[row.slot];
            // For an entry a word may be found in any one of its fields, but each word must be
            // found somewhere, or the row fails.
            found = words.In(word, entry.Title()) || words.In(word, entry.Tags())
                || words.In(word, entry.Category()) || words.In(word, entry.Clip().Joined());
        }
        if (!found)
            return false;
    }
    return true;
}

// An empty previous filter, or a text that does not extend it (after a deletion, say), rebuilds
// from all rows; typing "ab" after "a" only searches the rows that held "a".
void Picker::SetFilter(std::string_view text) {
    // More typed after the last text: the rows can only become fewer.
    if (m_filter.empty() || !text.starts_with(m_filter))
        m_hits = allRows();
    m_filter = std::string(text);
    const WordFilter words(m_filter);
    // erase_if keeps the survivors' relative order, so m_hits stays in the base order for the next
    // narrowing.
    std::erase_if(m_hits, [&](const Row &row) { return !matches(row, words); });
    m_rows = m_hits;
    if (!words.Empty()) {
        // stable_partition moves rows whose label begins with a word to the front while keeping
        // history before library, and newest first, within each group.
        std::stable_partition(m_rows.begin(), m_rows.end(),
                              [&](const Row &row) { return words.BeginsWithAny(label(row)); });
    }
}

std::string_view Picker::label(const Row &row) const {
    if (row.origin == Origin::Library)
        return m_entries[row.slot].Title();
    // A history text whose lines are all blank gets an empty label.
    for (const std::string_view line : m_history[row.slot].Text.View()) {
        if (!TrimView(line).empty())
            return line;
    }
    return {};
}

std::string_view Picker::Label(size_t row) const {
    return label(m_rows.at(row));
}

std::string_view Picker::Source(size_t row) const {
    const Row &r = m_rows.at(row);
    if (r.origin == Origin::History)
        return "History";
    const std::string_view category = m_entries[r.slot].Category();
    return category.empty() ? "Library" : category;
}

std::string Picker::Preview(size_t row) const {
    const Row &r = m_rows.at(row);
    if (r.origin == Origin::History)
        return m_history[r.slot].Text.View().Text();
    return m_actions.entryText ? m_actions.entryText(r.slot) : std::string();
}

bool Picker::Remove(size_t row) {
    if (row >= m_rows.size() || m_rows[row].origin != Origin::History)
        return false;
    const Row gone = m_rows[row];
    if (m_actions.removeHistory)
        m_actions.removeHistory(gone.slot);
    // The row leaves both lists, so the shown rows and the narrowing base agree without a rebuild.
    m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(row));
    std::erase(m_hits, gone);
    return true;
}

void Picker::Choose(size_t row, Choice how) {
    // An out-of-range row or Choice::None clears any earlier choice.
    if (row >= m_rows.size() || how == Choice::None) {
        m_choice = Choice::None;
        m_chosen.reset();
        return;
    }
    // Only a history text goes to the entry editor to be kept.
    if (how == Choice::Keep && m_rows[row].origin != Origin::History)
        return;
    // A Keep on a library row returned early above, leaving any earlier choice in place.
    m_choice = how;
    m_chosen = m_rows[row];
}

} // namespace fern
