#pragma once

#include "shell/shell_clipboard.h"

#include <memory>
#include <string>

class QSocketNotifier;
struct wl_display;
struct wl_registry;
struct wl_seat;

namespace fern {

class DataControl;

// The clipboard through the Wayland data-control protocol (ext-data-control-v1,
// else wlr-data-control-unstable-v1), on a connection of its own beside Qt's:
// the compositor reports every change to a program without a focused window,
// and lets it set the clipboard. A change is told once its text has arrived, so
// a read never waits for the owner; a selection marked secret is not read at all.
class WaylandClipboard : public ShellClipboard {
public:
    WaylandClipboard();
    ~WaylandClipboard() override;

    // Whether the session's compositor offers data control, asked on a short
    // connection of its own (before the GUI toolkit starts).
    static bool Offered();
    // Whether the connection and the protocol were set up.
    bool Ready() const { return m_control != nullptr; }

    std::string ClipboardText() override { return m_text; }
    bool ClipboardIsSecret() override { return m_secret; }
    std::optional<uint64_t> ClipboardChangeCount() override { return m_changes; }
    void SetClipboardText(const std::string &text) override;

private:
    enum class Reading { Hint, Text };
    void dispatch();
    void selectionChanged();
    void readText();
    void startRead(const char *type, Reading what);
    void readMore();
    void stopRead();
    void arrived(std::string text, bool secret);

    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    wl_seat *m_seat = nullptr;
    std::unique_ptr<DataControl> m_control;
    QSocketNotifier *m_events = nullptr;

    uint64_t m_changes = 0;
    std::string m_text;
    bool m_secret = false;

    // The read under way from the selection's owner.
    int m_readFd = -1;
    QSocketNotifier *m_reader = nullptr;
    Reading m_reading = Reading::Text;
    std::string m_buffer;
};

} // namespace fern
