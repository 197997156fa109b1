#pragma once

// What the test programs that take the clipboard (X11 and Wayland) share: the
// secret's mark, and the clock their reports are stamped with.

#include <ctime>

namespace fern::test {

inline constexpr const char *kSecretHint = "x-kde-passwordManagerHint";

// A monotonic clock in milliseconds, comparable across processes.
inline double NowMs() {
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

} // namespace fern::test
