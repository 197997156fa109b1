#pragma once

#include "monitor/history_ring.h"

#include <cstdint>
#include <optional>
#include <string>

namespace fern {

class DateTimeFormats;
class Desktop;
class LibraryDocument;
class MojoExpansion;
class Notifier;
struct AppSettings;
struct ConfigLists;

// The clipboard poll: decides whether the clipboard holds a new text and hands
// it to the history ring and the three branches (URL collector, keyword catcher,
// auto change). It owns the ring and the last clipboard text; commands that put
// a text on the clipboard go through here so the poll does not take it back.
//
// A text that a password manager marks secret is never recorded, collected,
// caught, rewritten or announced.
//
// A tick never waits for the user: what goes wrong in it is shown in a window
// that does not block, so the poll keeps running and the tray menu stays usable.
class ClipboardMonitor {
public:
    ClipboardMonitor(Desktop &desktop, const DateTimeFormats &formats, const AppSettings &settings,
                     ConfigLists &lists, LibraryDocument &document, Notifier &notifier,
                     MojoExpansion &expansion);

    // Start-up: a text already on the clipboard is not a change.
    void Start();
    // One poll of the clipboard.
    void tmrClipTimer();

    const HistoryRing &History() const { return m_history; }
    const std::string &LastClipText() const { return m_lastClipText; }

    // Puts a text on the clipboard that the next poll does not record.
    void SetClipboardUnrecorded(const std::string &text);
    // Empties every history slot; the position and the previous text stay.
    void ClearHistory();
    // Takes one slot out of the history.
    void RemoveHistorySlot(int slot) { m_history.Remove(slot); }
    // Start-up: the history kept from the last run.
    void RestoreHistory(HistoryRing kept) { m_history = std::move(kept); }
    // The library's auto change rules applied to a new clipboard text.
    std::string ApplyAutoChange(const std::string &text);

private:
    void accept(const std::string &text);
    void CollectUrl(const std::string &text);
    void CatchKeywords(const std::string &text);

    Desktop &m_desktop;
    const DateTimeFormats &m_formats;
    const AppSettings &m_settings;
    ConfigLists &m_lists;
    LibraryDocument &m_document;
    Notifier &m_notifier;
    MojoExpansion &m_expansion;
    HistoryRing m_history;
    std::string m_lastClipText;
    // The clipboard's change count at the poll's last read; nothing where the
    // platform does not count changes.
    std::optional<uint64_t> m_readChange;
    // A secret on the clipboard, seen and left alone: while it stays there it is
    // no change; copied again without the mark, it is an ordinary one.
    std::string m_secretText;
    // The library was full at the last catch, and the user has been told.
    bool m_toldFull = false;
};

} // namespace fern
