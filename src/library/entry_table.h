#pragma once

#include "library/clip_entry.h"

#include <bitset>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace fern {

// The in-memory library: a fixed array of 100,000 slots, never grown. The number
// of entries is the number of slots in use. Slots are read through operator[] and
// changed through Edit, which lets the table keep its index of entry texts
// current without looking at every slot. Slots are made a block at a time, when
// one of the block is first edited: a block never edited reads as empty slots, so
// a small library does not pay for 100,000 of them.
class EntryTable {
public:
    static constexpr int kSlotCount = 100000;

    EntryTable();
    ~EntryTable();

    const ClipEntry &operator[](int index) const {
        const Block *block = m_blocks[static_cast<size_t>(index) / kBlockSize].get();
        return block ? block->entries[static_cast<size_t>(index) % kBlockSize] : s_unused;
    }
    // The slot to change; use the reference at once, before anything else asks the table.
    ClipEntry &Edit(int index);
    static constexpr int Size() { return kSlotCount; }

    // The lowest slot whose title is empty, or -1 when every slot is in use. A
    // title of blanks is still an entry (listed and saved), so its slot is not free.
    int FindFreeSlot() const;
    // Empties every slot; leftovers (category, tags, GUID) stay.
    void Reset();
    // Counts every Edit and Reset: a table whose generation is the one it had
    // when it was saved holds what was saved.
    uint64_t Generation() const { return m_generation; }
    // Whether the slot was edited, or the table reset, after the generation.
    bool ChangedSince(int index, uint64_t generation) const {
        if (m_resetAt > generation)
            return true;
        const Block *block = m_blocks[static_cast<size_t>(index) / kBlockSize].get();
        return block && block->editedAt[static_cast<size_t>(index) % kBlockSize] > generation;
    }
    int CountInUse() const;

    // Whether an entry whose title is not blank holds the text, compared as one
    // string (kLineBreak after each line), trimmed, without regard to ASCII case.
    bool HoldsText(std::string_view text) const;

private:
    static constexpr size_t kBlockSize = 1024;
    struct Block {
        ClipEntry entries[kBlockSize];
        uint64_t editedAt[kBlockSize] = {}; // the generation of each slot's last Edit
        // The key each slot is indexed under, while it is.
        mutable uint64_t indexedKey[kBlockSize] = {};
        mutable std::bitset<kBlockSize> indexed;
    };
    static const ClipEntry s_unused;

    void refreshTextIndex() const;
    void unindex(int slot) const;
    void index(int slot) const;

    std::vector<std::unique_ptr<Block>> m_blocks;
    uint64_t m_generation = 0;
    uint64_t m_resetAt = 0;
    // Text key -> slots with that key; brought up to date when next asked.
    mutable std::unordered_multimap<uint64_t, int> m_textIndex;
    mutable std::vector<int> m_changed;
    mutable bool m_rebuild = true;
};

} // namespace fern
