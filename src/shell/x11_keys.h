#pragma once

#include <cstdint>

struct xcb_connection_t;

namespace fern {

// The key that makes the keysym without a shift level on this keyboard's map;
// 0 when no key does.
uint8_t KeycodeOf(xcb_connection_t *connection, uint32_t keysym);

} // namespace fern
