/*
 * Builds sets of names that share one 32-bit FNV-1a hash by chaining collisions. Each stage draws
 * random 8-character blocks, hashes each from the current state and stops at the first two
 * different blocks that reach the same value; every name so far is then extended by both blocks,
 * doubling the list. For example, stages = 2 gives four 16-character names, and stages = 0 gives
 * just the empty name.
 */
#include "colliding_names.h"

#include <cstdint>
#include <unordered_map>

namespace fern::test {

std::vector<std::string> FnvCollidingNames(int stages) {
    uint32_t state = 2166136261u;
    std::vector<std::string> names {""};
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    uint64_t counter = 0;
    for (int stage = 0; stage < stages; ++stage) {
        std::unordered_map<uint32_t, std::string> seen;
        for (;;) {
            // Random blocks: enumerated ones share too much structure to collide soon.
            std::string block(8, 'A');
            for (char &c : block) {
                counter = counter * 6364136223846793005ull + 1442695040888963407ull;
                c = alphabet[(counter >> 33) % 36];
            }
            uint32_t h = state;
            for (const char c : block) {
                h ^= static_cast<unsigned char>(c);
                h *= 16777619u;
            }
            const auto [it, fresh] = seen.emplace(h, block);
            // Drawing the same block twice is not a collision, so the search goes on.
            if (!fresh && it->second != block) {
                std::vector<std::string> next;
                for (const std::string &name : names) {
                    next.push_back(name + it->second);
                    next.push_back(name + block);
                }
                names = std::move(next);
                // Every name now hashes to h, so the next stage starts from there.
                state = h;
                break;
            }
        }
    }
    return names;
}

} // namespace fern::test
