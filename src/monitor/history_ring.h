#pragma once

#include "util/lines.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fern {

// One recorded clipboard text with its menu caption.
struct HistoryItem {
    std::string Label; // "[" + date-time text + "] : " + preview; empty when unused
    bool Used = false;
    LineList Text;
};

// The 1,025 slots of clipboard history, written in turn and wrapping around.
// The slot at HistoryIndex is the newest; slots are listed in slot order.
class HistoryRing {
public:
    static constexpr int kSlotCount = 1025;

    HistoryRing();

    const HistoryItem &operator[](int index) const { return m_slots[static_cast<size_t>(index)]; }
    // The slot written last; -1 before the first change.
    int HistoryIndex() const { return m_index; }
    // The lines of the slot before the newest, each followed by kLineBreak; empty whenever
    // the newest went to slot 0.
    const std::string &PreviousHistoryText() const { return m_previous; }

    // Records a text in the next slot under the given date-time text.
    void Record(std::string_view text, std::string_view dateTimeText);
    // Empties every slot; the position and the previous text stay.
    void Clear();
    // Empties one slot: it leaves the history; the position stays.
    void Remove(int slot);
    // Takes the state kept from an earlier run: kSlotCount slots, the newest's
    // index (-1 for none) and the previous text. False, changing nothing, when
    // the slots or the index do not fit the ring.
    bool Restore(std::vector<HistoryItem> slots, int index, std::string previous);
    // Counts every change of the ring, so a keeper knows when to write it.
    uint64_t Changes() const { return m_changes; }

    // The label's preview: the text below 25 bytes, else its first 25 bytes and "...".
    static std::string Preview(std::string_view text);

private:
    std::vector<HistoryItem> m_slots;
    int m_index = -1;
    std::string m_previous;
    uint64_t m_changes = 0;
};

} // namespace fern
