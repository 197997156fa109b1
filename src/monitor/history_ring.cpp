/*
 * Keeps kSlotCount history slots. Record moves the index forward, wrapping to 0, and overwrites
 * that slot with a label, the lines and the previous text. Clear and Remove empty slots without
 * moving the index. Restore replaces the whole state. Each of these changes bumps the counter that
 * Changes reports.
 */
#include "monitor/history_ring.h"

#include "util/text.h"

namespace fern {

namespace {
// Previews are cut at this many bytes, before a character that would not fit.
constexpr size_t kPreviewBytes = 25;
} // namespace

HistoryRing::HistoryRing()
    : m_slots(kSlotCount) { }

// A 30-byte text gives its first 25 bytes, fewer when a character would be split, and then "...".
std::string HistoryRing::Preview(std::string_view text) {
    if (text.size() < kPreviewBytes)
        return std::string(text);
    return std::string(Utf8Prefix(text, kPreviewBytes)) + "...";
}

void HistoryRing::Record(std::string_view text, std::string_view dateTimeText) {
    // From -1 the first record goes to slot 0; after slot 1024 the index wraps back to 0.
    ++m_index;
    if (m_index >= kSlotCount)
        m_index = 0;
    HistoryItem &slot = m_slots[static_cast<size_t>(m_index)];
    slot.Label = "[" + std::string(dateTimeText) + "] : " + Preview(text);
    slot.Used = true;
    slot.Text = LineList::FromText(text);
    // Read from the stored lines of slot index-1, whether or not that slot is in use. After a wrap
    // to 0 it is empty, not slot 1024's text.
    m_previous = m_index >= 1 ? m_slots[static_cast<size_t>(m_index - 1)].Text.View().Text()
                              : std::string();
    ++m_changes;
}

void HistoryRing::Clear() {
    for (HistoryItem &slot : m_slots) {
        slot.Label.clear();
        slot.Used = false;
        slot.Text.Clear();
    }
    ++m_changes;
}

void HistoryRing::Remove(int slot) {
    if (slot < 0 || slot >= kSlotCount)
        return;
    HistoryItem &item = m_slots[static_cast<size_t>(slot)];
    item.Label.clear();
    item.Used = false;
    item.Text.Clear();
    ++m_changes;
}

bool HistoryRing::Restore(std::vector<HistoryItem> slots, int index, std::string previous) {
    if (slots.size() != static_cast<size_t>(kSlotCount) || index < -1 || index >= kSlotCount)
        return false;
    m_slots = std::move(slots);
    m_index = index;
    m_previous = std::move(previous);
    ++m_changes;
    return true;
}

} // namespace fern
