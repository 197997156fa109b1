/*
 * Keeps the library's slots in blocks of 1024 that are made on first Edit, and a multimap from
 * each slot's text key to its slot for HoldsText. Edit stamps the slot with a new generation and
 * queues it for re-indexing. Reset instead marks the whole index for a rebuild. HoldsText first
 * calls refreshTextIndex, which either rebuilds from every block or re-indexes only the queued
 * slots.
 */
#include "library/entry_table.h"

#include "util/text.h"

#include <algorithm>

namespace fern {

const ClipEntry EntryTable::s_unused;

// Rounds up: (100000 + 1023) / 1024 gives 98 blocks, and the last of them uses only 672 slots.
EntryTable::EntryTable()
    : m_blocks((kSlotCount + kBlockSize - 1) / kBlockSize) { }

EntryTable::~EntryTable() = default;

ClipEntry &EntryTable::Edit(int index) {
    std::unique_ptr<Block> &block = m_blocks[static_cast<size_t>(index) / kBlockSize];
    if (!block)
        block = std::make_unique<Block>();
    const size_t at = static_cast<size_t>(index) % kBlockSize;
    block->editedAt[at] = ++m_generation;
    // While a rebuild is pending the queue is not needed, since the rebuild reads every slot. A
    // slot edited twice is queued twice, which unindex then index absorbs.
    if (!m_rebuild)
        m_changed.push_back(index);
    return block->entries[at];
}

int EntryTable::FindFreeSlot() const {
    for (size_t b = 0; b < m_blocks.size(); ++b) {
        const Block *block = m_blocks[b].get();
        if (!block)
            return static_cast<int>(b * kBlockSize);
        // Limits the last block to its 672 real slots.
        const size_t count = std::min(kBlockSize, size_t{kSlotCount} - b * kBlockSize);
        for (size_t at = 0; at < count; ++at) {
            if (!block->entries[at].InUse())
                return static_cast<int>(b * kBlockSize + at);
        }
    }
    return -1;
}

void EntryTable::Reset() {
    m_resetAt = ++m_generation;
    for (const std::unique_ptr<Block> &block : m_blocks) {
        if (!block)
            continue;
        for (ClipEntry &slot : block->entries) {
            // Slots with nothing to clear are skipped.
            if (slot.InUse() || !slot.Clip().empty() || slot.Type() != 0)
                slot.Empty();
        }
    }
    m_rebuild = true;
    m_changed.clear();
}

int EntryTable::CountInUse() const {
    int count = 0;
    for (const std::unique_ptr<Block> &block : m_blocks) {
        if (!block)
            continue;
        for (const ClipEntry &slot : block->entries)
            count += slot.InUse() ? 1 : 0;
    }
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
    // Equal keys may come from different texts, so each candidate is confirmed with SameText.
    const auto [first, last] = m_textIndex.equal_range(ClipEntry::TextKeyOf(wanted));
    for (auto it = first; it != last; ++it) {
        if (SameText(TrimView((*this)[it->second].Clip().Text()), wanted))
            return true;
    }
    return false;
}

void EntryTable::refreshTextIndex() const {
    if (m_rebuild) {
        m_textIndex.clear();
        for (size_t b = 0; b < m_blocks.size(); ++b) {
            if (!m_blocks[b])
                continue;
            // The multimap was just cleared, so the marks of what was indexed must go too.
            m_blocks[b]->indexed.reset();
            const size_t count = std::min(kBlockSize, size_t{kSlotCount} - b * kBlockSize);
            for (size_t at = 0; at < count; ++at)
                index(static_cast<int>(b * kBlockSize + at));
        }
        m_rebuild = false;
        m_changed.clear();
        return;
    }
    for (const int slot : m_changed) {
        // Unindex looks up the stored key, not the current text's, because the text may have
        // changed since.
        unindex(slot);
        index(slot);
    }
    m_changed.clear();
}

void EntryTable::unindex(int slot) const {
    const Block *block = m_blocks[static_cast<size_t>(slot) / kBlockSize].get();
    const size_t at = static_cast<size_t>(slot) % kBlockSize;
    if (!block || !block->indexed[at])
        return;
    const auto [first, last] = m_textIndex.equal_range(block->indexedKey[at]);
    for (auto it = first; it != last; ++it) {
        if (it->second == slot) {
            m_textIndex.erase(it);
            break;
        }
    }
    block->indexed[at] = false;
}

void EntryTable::index(int slot) const {
    const Block *block = m_blocks[static_cast<size_t>(slot) / kBlockSize].get();
    const size_t at = static_cast<size_t>(slot) % kBlockSize;
    // Slots with a blank title are left out, as HoldsText requires.
    if (!block || TrimView(block->entries[at].Title()).empty())
        return;
    block->indexedKey[at] = block->entries[at].TextKey();
    block->indexed[at] = true;
    m_textIndex.emplace(block->indexedKey[at], slot);
}

} // namespace fern
