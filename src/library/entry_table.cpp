#include "library/entry_table.h"

namespace fern {

EntryTable::EntryTable()
    : m_slots(kSlotCount) {}

int EntryTable::FindFreeSlot() const {
    for (int i = 0; i < kSlotCount; ++i) {
        if (!m_slots[static_cast<size_t>(i)].InUse())
            return i;
    }
    return -1;
}

void EntryTable::Reset() {
    for (ClipEntry &slot : m_slots) {
        if (slot.InUse() || !slot.Clip().empty() || slot.Type() != 0)
            slot.Empty();
    }
}

int EntryTable::CountInUse() const {
    int count = 0;
    for (const ClipEntry &slot : m_slots)
        count += slot.InUse() ? 1 : 0;
    return count;
}

} // namespace fern
