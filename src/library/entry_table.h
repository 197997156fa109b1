#pragma once

#include "library/clip_entry.h"

#include <vector>

namespace fern {

// The in-memory library: a fixed array of 100,000 slots, never grown. The number
// of entries is the number of slots in use.
class EntryTable {
public:
    static constexpr int kSlotCount = 100000;

    EntryTable();

    ClipEntry &operator[](int index) { return m_slots[static_cast<size_t>(index)]; }
    const ClipEntry &operator[](int index) const { return m_slots[static_cast<size_t>(index)]; }
    static constexpr int Size() { return kSlotCount; }

    // The lowest slot whose title is empty, or -1 when every slot is in use. A
    // title of blanks is still an entry (listed and saved), so its slot is not free.
    int FindFreeSlot() const;
    // Empties every slot; leftovers (category, tags, GUID) stay.
    void Reset();
    int CountInUse() const;

private:
    std::vector<ClipEntry> m_slots;
};

} // namespace fern
