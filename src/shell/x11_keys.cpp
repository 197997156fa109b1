/*
 * Finds the keycode whose unshifted keysym is the one asked for, by fetching the keyboard mapping
 * for the whole keycode range on each call; 0 when the mapping reply fails or no keycode matches.
 */
#include "shell/x11_keys.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace fern {

uint8_t KeycodeOf(xcb_connection_t *connection, uint32_t keysym) {
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t *mapping = xcb_get_keyboard_mapping_reply(
        connection,
        xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<uint8_t>(count)),
        nullptr);
    if (!mapping)
        return 0;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(mapping);
    const int perCode = mapping->keysyms_per_keycode;
    uint8_t found = 0;
    for (int code = 0; code < count && found == 0; ++code) {
        // Only the first keysym of each keycode's perCode keysyms is compared, so a shifted symbol
        // such as 'A' never matches.
        if (symbols[code * perCode] == keysym)
            found = static_cast<uint8_t>(setup->min_keycode + code);
    }
    std::free(mapping);
    return found;
}

} // namespace fern
