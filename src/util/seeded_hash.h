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

} // namespace fern
