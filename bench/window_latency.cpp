// Milliseconds from starting a command to a window of the given title being
// mapped on the X display, over several runs; Escape closes the window between
// runs. Prints each run and the median.
//   window_latency TITLE RUNS COMMAND [ARGUMENTS...]
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

xcb_atom_t Atom(xcb_connection_t *c, const char *name) {
    xcb_intern_atom_reply_t *reply
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

std::string Title(xcb_connection_t *c, xcb_window_t window, xcb_atom_t netName, xcb_atom_t utf8) {
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, netName, utf8, 0, 256), nullptr);
    std::string title;
    if (reply)
        title.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                     static_cast<size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return title;
}

// Waits for the event of the type on a window of the title; false after the time.
bool WaitFor(xcb_connection_t *c, uint8_t type, const std::string &title, xcb_window_t &window,
             xcb_atom_t netName, xcb_atom_t utf8, std::chrono::seconds time = std::chrono::seconds(10)) {
    const auto deadline = Clock::now() + time;
    while (Clock::now() < deadline) {
        xcb_generic_event_t *event = xcb_poll_for_event(c);
        if (!event) {
            usleep(200);
            continue;
        }
        const uint8_t kind = event->response_type & 0x7F;
        bool done = false;
        if (kind == type && type == XCB_MAP_NOTIFY) {
            const xcb_window_t mapped = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
            if (Title(c, mapped, netName, utf8) == title) {
                window = mapped;
                done = true;
            }
        } else if (kind == type && type == XCB_UNMAP_NOTIFY) {
            done = reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window == window;
        } else if (kind == XCB_DESTROY_NOTIFY) {
            done = type == XCB_UNMAP_NOTIFY
                && reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window == window;
        }
        std::free(event);
        if (done)
            return true;
    }
    return false;
}

void PressEscape(xcb_connection_t *c) {
    // 9 is Escape in every keyboard map of an X server with evdev or Xvfb's default.
    xcb_test_fake_input(c, XCB_KEY_PRESS, 9, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_test_fake_input(c, XCB_KEY_RELEASE, 9, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    xcb_flush(c);
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: window_latency TITLE RUNS COMMAND [ARGUMENTS...]\n");
        return 2;
    }
    const std::string title = argv[1];
    const int runs = std::atoi(argv[2]);
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "no X display\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    const xcb_atom_t netName = Atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Atom(c, "UTF8_STRING");
    xcb_flush(c);

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            execvp(argv[3], argv + 3);
            _exit(127);
        }
        xcb_window_t window = XCB_NONE;
        const bool shown = WaitFor(c, XCB_MAP_NOTIFY, title, window, netName, utf8);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        int status = 0;
        waitpid(child, &status, 0);
        if (!shown) {
            std::fprintf(stderr, "run %d: no window \"%s\" within 10 s\n", run + 1, title.c_str());
            return 1;
        }
        times.push_back(ms);
        std::printf("run %d: %.1f ms\n", run + 1, ms);
        // The window may take the keyboard a moment after it shows.
        bool closed = false;
        for (int press = 0; press < 5 && !closed; ++press) {
            PressEscape(c);
            closed = WaitFor(c, XCB_UNMAP_NOTIFY, title, window, netName, utf8, std::chrono::seconds(2));
        }
        if (!closed) {
            std::fprintf(stderr, "run %d: Escape did not close the window\n", run + 1);
            return 1;
        }
        usleep(100 * 1000); // let the program settle before the next run
    }
    std::sort(times.begin(), times.end());
    std::printf("median %.1f ms (min %.1f, max %.1f) over %d runs\n", times[times.size() / 2],
                times.front(), times.back(), runs);
    return 0;
}
