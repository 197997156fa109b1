// Offers a text on a Wayland clipboard through data control, as a password
// manager does, and keeps it until killed:
//   wayland_secret_copy TEXT            the text marked secret
//   wayland_secret_copy --plain TEXT    the text alone
// Says on standard output when it took the clipboard and which type each reader
// asked for, with a monotonic clock in milliseconds: a clipboard manager that
// respects the mark asks for the mark only, and the first request for the text
// is when a watcher noticed the change.

#include "clipboard_owner.h"

#include "wlr-data-control-client.h"

#include <wayland-client.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using fern::test::NowMs;
constexpr const char *kHint = fern::test::kSecretHint;

struct State {
    std::string text;
    bool secret = true;
    wl_seat *seat = nullptr;
    zwlr_data_control_manager_v1 *manager = nullptr;
    bool cancelled = false;
};

void onGlobal(void *data, wl_registry *registry, uint32_t name, const char *interface, uint32_t) {
    auto *state = static_cast<State *>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !state->seat)
        state->seat = static_cast<wl_seat *>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, zwlr_data_control_manager_v1_interface.name) == 0)
        state->manager = static_cast<zwlr_data_control_manager_v1 *>(
            wl_registry_bind(registry, name, &zwlr_data_control_manager_v1_interface, 1));
}
void onGlobalRemove(void *, wl_registry *, uint32_t) { }
const wl_registry_listener kRegistry {onGlobal, onGlobalRemove};

void onSend(void *data, zwlr_data_control_source_v1 *, const char *type, int fd) {
    const auto *state = static_cast<State *>(data);
    std::printf("asked for %s %.3f\n", type, NowMs());
    std::fflush(stdout);
    const std::string bytes = std::strcmp(type, kHint) == 0 ? "secret" : state->text;
    if (::write(fd, bytes.data(), bytes.size()) < 0)
        std::perror("write");
    ::close(fd);
}
void onCancelled(void *data, zwlr_data_control_source_v1 *) {
    static_cast<State *>(data)->cancelled = true;
}
const zwlr_data_control_source_v1_listener kSource {onSend, onCancelled};

// The device's events are not needed: offers of others are left alone.
void onDataOffer(void *, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *offer) {
    zwlr_data_control_offer_v1_destroy(offer);
}
void onSelection(void *, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *) { }
void onFinished(void *, zwlr_data_control_device_v1 *) { }
void onPrimary(void *, zwlr_data_control_device_v1 *, zwlr_data_control_offer_v1 *) { }
const zwlr_data_control_device_v1_listener kDevice {onDataOffer, onSelection, onFinished, onPrimary};

} // namespace

int main(int argc, char **argv) {
    State state;
    if (argc == 3 && std::strcmp(argv[1], "--plain") == 0) {
        state.secret = false;
        state.text = argv[2];
    } else if (argc == 2) {
        state.text = argv[1];
    } else {
        std::fprintf(stderr, "usage: wayland_secret_copy [--plain] TEXT\n");
        return 2;
    }
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        std::fprintf(stderr, "no Wayland display\n");
        return 1;
    }
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &kRegistry, &state);
    wl_display_roundtrip(display);
    if (!state.seat || !state.manager) {
        std::fprintf(stderr, "the compositor offers no data control\n");
        return 1;
    }
    zwlr_data_control_device_v1 *device
        = zwlr_data_control_manager_v1_get_data_device(state.manager, state.seat);
    zwlr_data_control_device_v1_add_listener(device, &kDevice, &state);
    zwlr_data_control_source_v1 *source = zwlr_data_control_manager_v1_create_data_source(state.manager);
    zwlr_data_control_source_v1_add_listener(source, &kSource, &state);
    for (const char *type : {"text/plain;charset=utf-8", "text/plain"})
        zwlr_data_control_source_v1_offer(source, type);
    if (state.secret)
        zwlr_data_control_source_v1_offer(source, kHint);
    const double taken = NowMs();
    zwlr_data_control_device_v1_set_selection(device, source);
    wl_display_roundtrip(display);
    std::printf("owned %.3f\n", taken);
    std::fflush(stdout);
    while (!state.cancelled && wl_display_dispatch(display) >= 0) {
    }
    wl_display_disconnect(display);
    return 0;
}
