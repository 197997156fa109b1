// The keyed hash against the published SipHash-1-3 vectors, and the index over
// it, whose deletions must keep every other name findable.

#include "util/case_index.h"
#include "util/seeded_hash.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace fern {
namespace {

uint64_t littleEndian(std::initializer_list<unsigned> bytes) {
    uint64_t value = 0;
    int shift = 0;
    for (const unsigned byte : bytes) {
        value |= uint64_t(byte) << shift;
        shift += 8;
    }
    return value;
}

TEST(SipHash13Test, PublishedVectors) {
    // The key 00 01 .. 0f and the message 00 01 .. (n - 1).
    const uint64_t k0 = 0x0706050403020100ull, k1 = 0x0f0e0d0c0b0a0908ull;
    const struct {
        int length;
        uint64_t hash;
    } vectors[] = {
        {0, littleEndian({0xdc, 0xc4, 0x0f, 0x05, 0x58, 0x01, 0xac, 0xab})},
        {1, littleEndian({0x93, 0xca, 0x57, 0x7d, 0xf3, 0x9b, 0xf4, 0xc9})},
        {7, littleEndian({0x40, 0x11, 0xb1, 0x9b, 0x98, 0x7d, 0x92, 0xd3})},
        {8, littleEndian({0x8e, 0x9a, 0x29, 0x8d, 0x11, 0x95, 0x90, 0x36})},
        {15, littleEndian({0x56, 0x99, 0x51, 0x2a, 0x6d, 0xd8, 0x20, 0xd3})},
        {63, littleEndian({0xa8, 0xb3, 0xbb, 0xb7, 0x62, 0x90, 0x19, 0x9d})},
    };
    for (const auto &v : vectors) {
        std::string message;
        for (int i = 0; i < v.length; ++i)
            message += static_cast<char>(i);
        EXPECT_EQ(SipHash13(k0, k1, message), v.hash) << v.length;
    }
}

// Names kept beside the index, as the callers keep them (views of a file).
class IndexedNames {
public:
    void insert(std::string name) {
        const auto id = static_cast<uint32_t>(m_names.size());
        m_names.push_back(std::move(name));
        m_live.push_back(true);
        m_index.Insert(id, CaseIndex::Hash(m_names[id]));
    }
    void erase(uint32_t id) {
        m_index.Erase(id, CaseIndex::Hash(m_names[id]));
        m_live[id] = false;
    }
    uint32_t find(const std::string &name) const {
        return m_index.Find(name, CaseIndex::Hash(name),
                            [this](uint32_t id) { return std::string_view(m_names[id]); });
    }
    size_t size() const { return m_index.Size(); }
    std::vector<std::string> m_names;
    std::vector<bool> m_live;

private:
    CaseIndex m_index;
};

TEST(CaseIndexTest, ErasingKeepsEveryOtherNameFindable) {
    // Many names in a small table make long probe chains that wrap around its
    // end; erasing from their middles must not cut them.
    IndexedNames names;
    for (int i = 0; i < 2000; ++i)
        names.insert("Section " + std::to_string(i));
    std::mt19937 random(7);
    std::vector<uint32_t> order(2000);
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), random);
    for (size_t step = 0; step < 1500; ++step) {
        names.erase(order[step]);
        if (step % 100 != 0)
            continue;
        for (uint32_t id = 0; id < 2000; ++id) {
            const uint32_t found = names.find("SECTION " + std::to_string(id));
            ASSERT_EQ(found, names.m_live[id] ? id : CaseIndex::npos) << "after " << step;
        }
    }
    EXPECT_EQ(names.size(), 500u);
    names.erase(order[0]); // gone already: nothing changes
    EXPECT_EQ(names.size(), 500u);
    for (size_t step = 1500; step < 2000; ++step)
        names.erase(order[step]);
    EXPECT_EQ(names.size(), 0u);
    EXPECT_EQ(names.find("Section 1"), CaseIndex::npos);
}

} // namespace
} // namespace fern
