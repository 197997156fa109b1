#pragma once

#include "util/date_time.h"

#include <cstdint>
#include <future>
#include <optional>
#include <string>

namespace fern {

class ClipboardMonitor;
class Desktop;
struct AppSettings;

// Keeps the history between runs when the user asks for it ("KeepHistory"): the
// ring is written to a file of its own, owner-only and atomically, on a thread
// of its own a few seconds after it changed and at the end, and read back at
// start-up. Secrets never enter the ring, so they never reach the file. With the
// option off the file is deleted; a file that cannot be read as a history is
// moved aside and named in a warning, never emptied.
class HistoryKeeper {
public:
    HistoryKeeper(Desktop &desktop, const AppSettings &settings, ClipboardMonitor &monitor);
    ~HistoryKeeper();
    HistoryKeeper(const HistoryKeeper &) = delete;
    HistoryKeeper &operator=(const HistoryKeeper &) = delete;

    // $XDG_STATE_HOME/fernNest/history.
    static std::string FileName();

    // Start-up, before the first poll: the kept history into the ring.
    void Load();
    // A tick: follows the option, starts a write that is due, takes in one that ended.
    void Tick();
    // A change not yet written, or a write under way: the ticks must go on.
    bool HasPendingWork() const;
    // The end of the program or of the session, and Clear History: what is
    // unwritten, now. IoError when the file cannot be written.
    void WriteNow();

private:
    bool changed() const;
    void collect();

    Desktop &m_desktop;
    const AppSettings &m_settings;
    ClipboardMonitor &m_monitor;
    // The ring's change count that the file holds.
    uint64_t m_written = 0;
    bool m_keeping = false;
    // The file must be written whatever the count says (the option was turned on).
    bool m_writeAll = false;
    std::optional<TimePoint> m_lastWrite;
    struct Writing {
        uint64_t changes;
        std::future<std::string> done; // an error's text, or empty
    };
    std::optional<Writing> m_writing;
};

} // namespace fern
