/*
 * Keeps the clipboard ring on disk between runs. Load reads the file once at start-up, and Tick
 * starts at most one background write when the ring's change count differs from m_written. collect
 * takes that write's result in on a later tick, and WriteNow writes synchronously at the end.
 * m_keeping trails the KeepHistory setting so that Tick can notice it being switched on or off.
 * m_written only moves once a write has succeeded, so a failed write is simply tried again.
 */
#include "app/history_keeper.h"

#include "app/clipboard_monitor.h"
#include "dialogs/desktop.h"
#include "library/app_settings.h"
#include "monitor/history_file.h"
#include "util/atomic_file.h"
#include "util/io_error.h"
#include "util/mapped_file.h"
#include "util/paths.h"
#include "util/product.h"
#include "util/system.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace fern {
namespace {

// A change is written this long after the last write at the soonest, so a burst
// of copies costs one write.
constexpr auto kWriteEvery = std::chrono::seconds(3);

// Runs on the write thread and turns IoError into its text, so the future yields an empty string
// on success and never throws.
std::string WriteHistoryFile(const std::string &bytes) {
    try {
        [[maybe_unused]] const bool made = ForceDirectories(ExtractFilePath(HistoryKeeper::FileName()));
        AtomicFile::WriteAll(HistoryKeeper::FileName(), bytes);
        return {};
    } catch (const IoError &error) {
        return error.what();
    }
}

// Where a file that is not a history goes: beside it, named by the time.
std::string AsideName(TimePoint now) {
    // The stamp goes to the second, so two files moved aside within the same second would get the
    // same name.
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local {};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", &local);
    return HistoryKeeper::FileName() + ".damaged-" + stamp;
}

} // namespace

HistoryKeeper::HistoryKeeper(Desktop &desktop, const AppSettings &settings,
                             ClipboardMonitor &monitor)
    : m_desktop(desktop)
    , m_settings(settings)
    , m_monitor(monitor) { }

// A write still under way uses the file name and runs WriteHistoryFile, so the keeper waits for it
// before going away.
HistoryKeeper::~HistoryKeeper() {
    if (m_writing)
        m_writing->done.wait();
}

std::string HistoryKeeper::FileName() {
    return GetStateFolder() + "history";
}

void HistoryKeeper::Load() {
    m_keeping = m_settings.KeepHistory;
    // Counting the ring as it stands as written keeps an unkept or empty start from causing an
    // immediate write.
    m_written = m_monitor.History().Changes();
    if (!m_keeping)
        return;
    std::optional<MappedFile> file;
    try {
        file = MappedFile::Open(FileName());
    } catch (const IoError &error) {
        m_desktop.ShowWarning(kProductName, error.what());
        return;
    }
    if (!file)
        return;
    std::optional<HistoryRing> kept = DecodeHistory(file->Bytes());
    if (kept && !file->Damaged()) {
        m_monitor.RestoreHistory(std::move(*kept));
        m_written = m_monitor.History().Changes();
        return;
    }
    // The mapping is released before the rename so the file is not held open while it moves.
    file.reset();
    const std::string aside = AsideName(m_desktop.Now());
    const bool moved = std::rename(FileName().c_str(), aside.c_str()) == 0;
    m_desktop.ShowWarning(kProductName,
                          "The kept history \"" + FileName() + "\" is not a fernNest history.\n\r"
                              + (moved ? "It was moved to \"" + aside + "\"; the history starts empty."
                                       : "It was left as it is; the history starts empty and is "
                                         "not kept until the file is moved away."));
    if (!moved)
        m_keeping = false;
}

bool HistoryKeeper::changed() const {
    // This is true after the option was turned on, even when the count has not moved since the
    // last write.
    return m_writeAll || m_monitor.History().Changes() != m_written;
}

void HistoryKeeper::collect() {
    // This is a non-blocking poll that returns at once unless a write exists and has finished.
    if (!m_writing || m_writing->done.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    const std::string error = m_writing->done.get();
    if (error.empty()) {
        // The count is the one captured when the write started, so changes made during the write
        // still count as unwritten.
        m_written = m_writing->changes;
        m_writeAll = false;
    }
    else
        m_desktop.PostWarning("history", kProductName, "The history could not be kept:\n\r" + error);
    m_writing.reset();
}

void HistoryKeeper::Tick() {
    collect();
    if (m_keeping != m_settings.KeepHistory) {
        m_keeping = m_settings.KeepHistory;
        if (!m_keeping) {
            // Turned off: nothing of it stays on disk.
            if (m_writing)
                m_writing->done.wait();
            m_writing.reset();
            std::remove(FileName().c_str());
            return;
        }
        // Turned on: the ring as it is, at once.
        m_writeAll = true;
        // Clearing the last write skips the spacing, so the write starts on this tick.
        m_lastWrite.reset();
    }
    if (!m_keeping || m_writing || !changed())
        return;
    const TimePoint now = m_desktop.Now();
    // For example, after a write at 0s a change at 1s waits until 3s.
    if (m_lastWrite && now - *m_lastWrite < kWriteEvery)
        return;
    m_lastWrite = now;
    // The bytes are made here, as the ring is now; only the disk waits on the thread.
    m_writing = Writing {m_monitor.History().Changes(),
                         std::async(std::launch::async, WriteHistoryFile,
                                    EncodeHistory(m_monitor.History()))};
}

bool HistoryKeeper::HasPendingWork() const {
    // This reads the setting directly, so an option change that Tick has not yet followed keeps
    // the ticks going.
    return m_writing.has_value() || (m_settings.KeepHistory && changed())
        || m_keeping != m_settings.KeepHistory;
}

void HistoryKeeper::WriteNow() {
    if (m_writing) {
        m_writing->done.wait();
        collect();
    }
    if (!m_settings.KeepHistory) {
        if (m_keeping)
            std::remove(FileName().c_str());
        m_keeping = false;
        return;
    }
    m_keeping = true;
    // A file that is missing is written even when nothing changed.
    if (!changed() && FileExists(FileName()))
        return;
    [[maybe_unused]] const bool made = ForceDirectories(ExtractFilePath(FileName()));
    // Unlike Tick, an IoError here reaches the caller, and the counters stay unchanged.
    AtomicFile::WriteAll(FileName(), EncodeHistory(m_monitor.History()));
    m_written = m_monitor.History().Changes();
    m_writeAll = false;
    m_lastWrite = m_desktop.Now();
}

} // namespace fern
