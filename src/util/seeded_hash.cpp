/*
 * Hashes bytes with SipHash-1-3 under a key made once per process from the system's random source.
 * The case-insensitive form passes each byte through AsciiUpperChar before packing it into words,
 * so only the input changes, not the algorithm.
 */
#include "util/seeded_hash.h"

#include "util/text.h"

#include <sys/random.h>

#include <array>
#include <chrono>
#include <cstring>

namespace fern {
namespace {

struct Key {
    uint64_t k0;
    uint64_t k1;
};

Key randomKey() {
    std::array<uint64_t, 2> words {};
    auto *bytes = reinterpret_cast<unsigned char *>(words.data());
    size_t filled = 0;
    while (filled < sizeof words) {
        const ssize_t got = ::getrandom(bytes + filled, sizeof words - filled, 0);
        // getrandom may fill only part of the buffer. An error or a zero result ends the loop with
        // what has been filled.
        if (got <= 0)
            break;
        filled += static_cast<size_t>(got);
    }
    if (filled < sizeof words) {
        // No randomness from the system: the clock still keeps the key unguessable
        // across runs far better than a fixed one.
        words[0]
            ^= static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        words[1] ^= reinterpret_cast<uintptr_t>(&words);
    }
    return {words[0], words[1]};
}

const Key &processKey() {
    // A function-local static is initialised once even with several threads, so every hash in a
    // run shares the key.
    static const Key key = randomKey();
    return key;
}

constexpr uint64_t rotl(uint64_t x, int b) {
    return (x << b) | (x >> (64 - b));
}

struct State {
    uint64_t v0, v1, v2, v3;

    void round() {
        v0 += v1;
        v1 = rotl(v1, 13);
        v1 ^= v0;
        v0 = rotl(v0, 32);
        v2 += v3;
        v3 = rotl(v3, 16);
        v3 ^= v2;
        v0 += v3;
        v3 = rotl(v3, 21);
        v3 ^= v0;
        v2 += v1;
        v1 = rotl(v1, 17);
        v1 ^= v2;
        v2 = rotl(v2, 32);
    }
    void absorb(uint64_t m) {
        v3 ^= m;
        round();
        v0 ^= m;
    }
};

// Little-endian words of up to eight bytes, each byte passed through the mapping.
template<typename Map> uint64_t word(const char *p, size_t n, Map map) {
    uint64_t word = 0;
    for (size_t i = 0; i < n; ++i)
        word |= static_cast<uint64_t>(static_cast<unsigned char>(map(p[i]))) << (8 * i);
    return word;
}

template<typename Map> uint64_t sipHash13(uint64_t k0, uint64_t k1, std::string_view text, Map map) {
    State s {k0 ^ 0x736f6d6570736575ull, k1 ^ 0x646f72616e646f6dull, k0 ^ 0x6c7967656e657261ull,
             k1 ^ 0x7465646279746573ull};
    const size_t whole = text.size() & ~size_t(7);
    for (size_t i = 0; i < whole; i += 8)
        s.absorb(word(text.data() + i, 8, map));
    // The last word holds the 0 to 7 leftover bytes, with the length modulo 256 in its top byte.
    // For 11 bytes there is one whole word, then a last word with 3 bytes and 11 << 56.
    s.absorb(word(text.data() + whole, text.size() - whole, map)
             | (static_cast<uint64_t>(text.size() & 0xff) << 56));
    // One round per word, and the three rounds here, are the 1 and the 3 of the name.
    s.v2 ^= 0xff;
    s.round();
    s.round();
    s.round();
    return s.v0 ^ s.v1 ^ s.v2 ^ s.v3;
}

} // namespace

uint64_t CaseInsensitiveHash(std::string_view text) {
    const Key &key = processKey();
    return sipHash13(key.k0, key.k1, text, AsciiUpperChar);
}

uint64_t KeyedHash(std::string_view bytes) {
    const Key &key = processKey();
    return SipHash13(key.k0, key.k1, bytes);
}

uint64_t SipHash13(uint64_t k0, uint64_t k1, std::string_view bytes) {
    return sipHash13(k0, k1, bytes, [](char c) { return c; });
}

} // namespace fern
