#include "library/entry_table.h"

#include "util/text.h"

namespace fern {

EntryTable::EntryTable()
    : m_slots(kSlotCount)
    , m_editedAt(kSlotCount, 0) { }

ClipEntry &EntryTable::Edit(int index) {
    m_editedAt[static_cast<size_t>(index)] = ++m_generation;
    if (!m_rebuild)
        m_changed.push_back(index);
    return m_slots[static_cast<size_t>(index)];
}

int EntryTable::FindFreeSlot() const {
    for (int i = 0; i < kSlotCount; ++i) {
        if (!m_slots[static_cast<size_t>(i)].InUse())
            return i;
    }
    return -1;
}

void EntryTable::Reset() {
    m_resetAt = ++m_generation;
    for (ClipEntry &slot : m_slots) {
        if (slot.InUse() || !slot.Clip().empty() || slot.Type() != 0)
            slot.Empty();
    }
    m_rebuild = true;
    m_changed.clear();
}

int EntryTable::CountInUse() const {
    int count = 0;
    for (const ClipEntry &slot : m_slots)
        count += slot.InUse() ? 1 : 0;
    return count;
}

bool EntryTable::HoldsText(std::string_view text) const {
    refreshTextIndex();
    // Stored texts are joined with the platform's line break; a copied text may
    // use another.
    std::string normalised;
    if (HasLineBreak(text)) {
        normalised = WithPlatformLineBreaks(text);
        text = normalised;
    }
    const std::string_view wanted = TrimView(text);
    const auto [first, last] = m_textIndex.equal_range(ClipEntry::TextKeyOf(wanted));
    for (auto it = first; it != last; ++it) {
        if (SameText(TrimView(m_slots[static_cast<size_t>(it->second)].Clip().Text()), wanted))
            return true;
    }
    return false;
}

void EntryTable::refreshTextIndex() const {
    if (m_rebuild) {
        m_textIndex.clear();
        m_indexedKey.assign(kSlotCount, 0);
        m_indexed.assign(kSlotCount, false);
        for (int i = 0; i < kSlotCount; ++i)
            index(i);
        m_rebuild = false;
        m_changed.clear();
        return;
    }
    for (const int slot : m_changed) {
        unindex(slot);
        index(slot);
    }
    m_changed.clear();
}

void EntryTable::unindex(int slot) const {
    const auto at = static_cast<size_t>(slot);
    if (!m_indexed[at])
        return;
    const auto [first, last] = m_textIndex.equal_range(m_indexedKey[at]);
    for (auto it = first; it != last; ++it) {
        if (it->second == slot) {
            m_textIndex.erase(it);
            break;
        }
    }
    m_indexed[at] = false;
}

void EntryTable::index(int slot) const {
    const auto at = static_cast<size_t>(slot);
    const ClipEntry &entry = m_slots[at];
    if (TrimView(entry.Title()).empty())
        return;
    m_indexedKey[at] = entry.TextKey();
    m_indexed[at] = true;
    m_textIndex.emplace(m_indexedKey[at], slot);
}

} // namespace fern
