#include "app/clipboard_commands.h"

#include "app/clipboard_monitor.h"
#include "app/history_keeper.h"
#include "app/notifier.h"
#include "app/program_launcher.h"
#include "dialogs/desktop.h"
#include "dialogs/viewer.h"
#include "monitor/history_ring.h"
#include "util/product.h"
#include "util/text.h"
#include "util/url.h"

#include <algorithm>

namespace fern {
ClipboardCommands::ClipboardCommands(Desktop &desktop, ClipboardMonitor &monitor,
                                     HistoryKeeper &keeper, Notifier &notifier,
                                     ProgramLauncher &launcher, std::function<void()> about)
    : m_desktop(desktop)
    , m_monitor(monitor)
    , m_keeper(keeper)
    , m_notifier(notifier)
    , m_launcher(launcher)
    , m_about(std::move(about)) { }

void ClipboardCommands::actContentsLastEntryExecute() {
    if (m_monitor.History().PreviousHistoryText().empty())
        return;
    if (m_desktop.AskQuestion("Set Clipboard to Last History Entry?") != mrYes)
        return;
    // Read after the question: the poll may have moved on meanwhile.
    const std::string text = m_monitor.History().PreviousHistoryText();
    m_desktop.SetClipboardText(text);
    m_notifier.ConfirmClipboardWrite(text, kProductName, "Set Clipboard to Last History Entry!");
}

void ClipboardCommands::mnuHistoryItemClick(int slot) {
    if (slot < 0 || slot >= HistoryRing::kSlotCount)
        return;
    const std::string label = m_monitor.History()[slot].Label;
    if (m_desktop.AskQuestion("Set to [" + label + "]?") != mrYes)
        return;
    PutHistoryOnClipboard(slot);
}

void ClipboardCommands::PutHistoryOnClipboard(int slot) {
    if (slot < 0 || slot >= HistoryRing::kSlotCount || !m_monitor.History()[slot].Used)
        return;
    m_desktop.SetClipboardText(m_monitor.History()[slot].Text.View().Text());
}

void ClipboardCommands::actToolsClearHistoryExecute() {
    if (m_desktop.AskQuestion("Are you sure you wish to clear the History List?") == mrNo)
        return;
    m_monitor.ClearHistory();
    // A kept history is emptied on disk at once: what the user cleared is gone.
    m_keeper.WriteNow();
}

void ClipboardCommands::mnuURLItemClick(const std::string &url) {
    m_monitor.SetClipboardUnrecorded(url);
    m_notifier.ShowNotifier(kProductName, url + "\nCopied to clipboard!");
}

void ClipboardCommands::mnuURLLaunchItemClick(const std::string &url) {
    if (!IsLaunchableUrl(url)) {
        m_desktop.ShowWarning(kProductName, url + "\n\rOnly web and ftp addresses are opened.");
        return;
    }
    m_launcher.Run({{LaunchStep::Kind::Open, {url}}});
}

void ClipboardCommands::actToolsClearClipboardExecute() {
    if (m_desktop.AskQuestion("Okay to clear clipboard text?") == mrYes)
        m_desktop.SetClipboardText("");
}

void ClipboardCommands::actToolsViewerExecute() {
    Viewer viewer(m_desktop, m_desktop.ClipboardText());
    viewer.about = m_about;
    if (m_desktop.RunDialog(viewer) != mrOK)
        return;
    if (m_desktop.AskQuestion("Set the Clipboard to Viewer Text?") == mrYes)
        m_desktop.SetClipboardText(Trimmed(viewer.text));
}

} // namespace fern
