#pragma once

// The hash of every index over names and texts that come from files. Keyed per
// process with random bytes from the operating system (SipHash-1-3), so a
// crafted library cannot make its names collide: the attacker does not know the
// key. Letters a to z hash as A to Z, so names equal without regard to ASCII
// case hash alike.

#include <cstdint>
#include <string_view>

namespace fern {

uint64_t CaseInsensitiveHash(std::string_view text);
// The same key over the bytes as they are, letter case included.
uint64_t KeyedHash(std::string_view bytes);

// SipHash-1-3 of the bytes under the key, as published: the core of the above.
uint64_t SipHash13(uint64_t k0, uint64_t k1, std::string_view bytes);

} // namespace fern
