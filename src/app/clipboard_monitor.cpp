#include "app/clipboard_monitor.h"

#include "app/library_document.h"
#include "app/mojo_expansion.h"
#include "app/notifier.h"
#include "dialogs/desktop.h"
#include "library/app_settings.h"
#include "library/clip_entry.h"
#include "monitor/auto_change.h"
#include "monitor/keyword_catcher.h"
#include "monitor/url_collector.h"
#include "util/date_time.h"
#include "util/io_error.h"
#include "util/product.h"
#include "util/system.h"

namespace fern {
ClipboardMonitor::ClipboardMonitor(Desktop &desktop, const DateTimeFormats &formats,
                                   const AppSettings &settings, ConfigLists &lists,
                                   LibraryDocument &document, Notifier &notifier,
                                   MojoExpansion &expansion)
    : m_desktop(desktop)
    , m_formats(formats)
    , m_settings(settings)
    , m_lists(lists)
    , m_document(document)
    , m_notifier(notifier)
    , m_expansion(expansion) { }

void ClipboardMonitor::Start() {
    m_readChange = m_desktop.ClipboardChangeCount();
    m_lastClipText = m_desktop.ClipboardText();
}

void ClipboardMonitor::tmrClipTimer() {
    m_document.CollectFinishedSave();
    // Where changes are reported, one that this poll has read is not read again;
    // a large text is not even copied. Others may read the clipboard meanwhile
    // (the menu, a command): only the poll's own reads count here.
    const std::optional<uint64_t> change = m_desktop.ClipboardChangeCount();
    if (change && change == m_readChange)
        return;
    const std::string text = m_desktop.ClipboardText();
    // Taken before the read: a change reported while reading is read again.
    m_readChange = change;
    if (TrimView(text).empty() || text == m_lastClipText)
        return;
    if (!m_secretText.empty() && text == m_secretText && m_desktop.ClipboardIsSecret())
        return;
    m_secretText.clear();
    if (m_desktop.ClipboardIsSecret()) {
        m_secretText = text;
        return;
    }
    try {
        accept(text);
    } catch (const std::exception &error) {
        // A failed save or an unreadable included file: told, without stopping the poll.
        m_desktop.PostWarning("tick", kProductName, error.what());
    }
}

void ClipboardMonitor::accept(const std::string &text) {
    // Set before anything that can wait, so a nested tick sees no change.
    m_lastClipText = text;
    const TimePoint now = m_desktop.Now();
    // A change a command made and confirmed is not announced over its confirmation.
    if (m_settings.Notify && !m_notifier.TakeConfirmed(text))
        m_notifier.ShowNotifier(kProductName, m_formats.DateTimeText(now) + "\nClipboard Changed");
    // The branches get this tick's text, not LastClipText itself, which a nested
    // tick may change meanwhile.
    if (m_settings.SaveURLS)
        CollectUrl(text);
    m_history.Record(text, m_formats.DateTimeText(now));
    if (m_settings.Catcher)
        CatchKeywords(text);
    if (m_settings.AutoChange) {
        const std::string changed = ApplyAutoChange(text);
        m_lastClipText = changed;
        m_desktop.SetClipboardText(changed);
    }
}

void ClipboardMonitor::SetClipboardUnrecorded(const std::string &text) {
    m_lastClipText = text;
    m_desktop.SetClipboardText(text);
}

void ClipboardMonitor::ClearHistory() {
    m_history.Clear();
}

void ClipboardMonitor::CollectUrl(const std::string &text) {
    const std::string url = ExtractUrl(text);
    if (url.empty() || IndexOfText(m_lists.URLList, url) >= 0)
        return;
    m_lists.URLList.push_back(url);
    m_notifier.ShowNotifier(kProductName, "URL Added : \n" + url);
}

void ClipboardMonitor::CatchKeywords(const std::string &text) {
    const auto sensitivity = m_settings.CatcherCaseSensitive ? CaseSensitivity::Sensitive
                                                             : CaseSensitivity::Insensitive;
    bool caught = false;
    for (const std::string &keyword : m_lists.Keywords) {
        // Asked afresh for each keyword, so a second match finds the entry the
        // first one made.
        if (!KeywordMatches(text, keyword, sensitivity) || !m_document.IsNewClipText(text))
            continue;
        const int slot = m_document.FindFreeSlot();
        if (slot < 0) {
            // Once, not at every copy while the library stays full.
            if (!m_toldFull)
                m_desktop.PostWarning("library full", kProductName,
                                      "Unable to assign, not enough id's available!");
            m_toldFull = true;
            break;
        }
        m_toldFull = false;
        const std::string title
            = CaughtEntryTitle(keyword, m_formats.TimeText(m_desktop.Now()), text);
        m_document.EditEntry(slot, [&](ClipEntry &entry) {
            entry.Fill(title, 1, LineList::FromText(text).View(), "", "", CreateGuidText());
        });
        caught = true;
        m_notifier.ShowAlertNotifier("Keyword Detected",
                                     "Keyword: [" + keyword + "] Detected, Entry Added!");
    }
    // A catch that changed nothing saves nothing.
    if (caught)
        m_document.SaveCaught();
}

std::string ClipboardMonitor::ApplyAutoChange(const std::string &text) {
    const auto sensitivity = m_settings.AutoChangeCaseSensitive ? CaseSensitivity::Sensitive
                                                                : CaseSensitivity::Insensitive;
    // A copy: expansion lets the event loop run, and a nested tick may reread the file.
    const auto rules = m_document.CurrentLists().autoChangeRules;
    AutoChangeResult result = ApplyAutoChangeRules(text, rules, sensitivity);
    if (m_settings.AutoChangeMacro)
        result.text = m_expansion.Expand(result.text);
    if (result.applied > 0)
        m_notifier.ShowNotifier("Auto Change", "Corrections Made.");
    return result.text;
}

} // namespace fern
