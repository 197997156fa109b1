#pragma once

// An open-addressing hash index of ids (uint32) by a name compared without regard
// to ASCII case. It stores no names: the caller hands in a function that gives the
// name of an id, so the names can stay where they already are (views of a file).

#include "util/seeded_hash.h"
#include "util/text.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace fern {

class CaseIndex {
public:
    static constexpr uint32_t npos = UINT32_MAX;

    // Keyed per process, so names read from a file cannot be made to collide.
    static uint32_t Hash(std::string_view name) {
        return static_cast<uint32_t>(CaseInsensitiveHash(name));
    }

    void Clear() {
        m_slots.clear();
        m_used = 0;
    }
    void Reserve(size_t count) {
        size_t capacity = 16;
        while (capacity < count * 2)
            capacity *= 2;
        if (capacity > m_slots.size())
            rehash(capacity);
    }
    size_t Size() const { return m_used; }

    template<typename NameOf>
    uint32_t Find(std::string_view name, uint32_t hash, NameOf nameOf) const {
        if (m_slots.empty())
            return npos;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            const Slot &slot = m_slots[i];
            if (slot.id == npos)
                return npos;
            if (slot.hash == hash && SameText(nameOf(slot.id), name))
                return slot.id;
        }
    }

    // The caller makes sure no equal name is present yet.
    void Insert(uint32_t id, uint32_t hash) {
        if ((m_used + 1) * 2 > m_slots.size())
            rehash(m_slots.empty() ? 16 : m_slots.size() * 2);
        const size_t mask = m_slots.size() - 1;
        size_t i = hash & mask;
        while (m_slots[i].id != npos)
            i = (i + 1) & mask;
        m_slots[i] = {hash, id};
        ++m_used;
    }

    // Points the entry that holds id at newId instead.
    void Replace(uint32_t id, uint32_t hash, uint32_t newId) {
        if (Slot *slot = locate(id, hash))
            slot->id = newId;
    }

    void Erase(uint32_t id, uint32_t hash) {
        Slot *slot = locate(id, hash);
        if (!slot)
            return;
        // Backward-shift deletion keeps every probe chain unbroken without tombstones.
        const size_t mask = m_slots.size() - 1;
        size_t hole = static_cast<size_t>(slot - m_slots.data());
        for (size_t j = (hole + 1) & mask; m_slots[j].id != npos; j = (j + 1) & mask) {
            const size_t home = m_slots[j].hash & mask;
            const bool movable
                = (j > hole) ? (home <= hole || home > j) : (home <= hole && home > j);
            if (movable) {
                m_slots[hole] = m_slots[j];
                hole = j;
            }
        }
        m_slots[hole] = {0, npos};
        --m_used;
    }

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t id = npos;
    };

    Slot *locate(uint32_t id, uint32_t hash) {
        if (m_slots.empty())
            return nullptr;
        const size_t mask = m_slots.size() - 1;
        for (size_t i = hash & mask;; i = (i + 1) & mask) {
            if (m_slots[i].id == npos)
                return nullptr;
            if (m_slots[i].id == id)
                return &m_slots[i];
        }
    }

    void rehash(size_t capacity) {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(capacity, Slot {});
        const size_t mask = capacity - 1;
        for (const Slot &slot : old) {
            if (slot.id == npos)
                continue;
            size_t i = slot.hash & mask;
            while (m_slots[i].id != npos)
                i = (i + 1) & mask;
            m_slots[i] = slot;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_used = 0;
};

} // namespace fern
