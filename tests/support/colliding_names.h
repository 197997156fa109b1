#pragma once

// Names made to collide in an unkeyed hash, as a crafted library would hold them.

#include <string>
#include <vector>

namespace fern::test {

// 2^stages upper-case names that all share one 32-bit FNV-1a hash: each stage
// appends one of two random 8-byte blocks that take the hash state to the same
// next state, found by the birthday paradox.
std::vector<std::string> FnvCollidingNames(int stages);

} // namespace fern::test
