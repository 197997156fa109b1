#pragma once

#include <functional>
#include <string>

namespace fern {

class ClipboardMonitor;
class Desktop;
class HistoryKeeper;
class Notifier;
class ProgramLauncher;

// The commands on the clipboard and on what the poll gathered: history, the
// URL list, clearing the clipboard and the viewer. None touches the library.
class ClipboardCommands {
public:
    ClipboardCommands(Desktop &desktop, ClipboardMonitor &monitor, HistoryKeeper &keeper,
                      Notifier &notifier, ProgramLauncher &launcher, std::function<void()> about);

    void actContentsLastEntryExecute();
    void mnuHistoryItemClick(int slot);
    void actToolsClearHistoryExecute();
    void mnuURLItemClick(const std::string &url);
    void mnuURLLaunchItemClick(const std::string &url);
    void actToolsClearClipboardExecute();
    void actToolsViewerExecute();

    // What a history item puts on the clipboard, without its question: the
    // slot's text, which the poll then records as a change.
    void PutHistoryOnClipboard(int slot);

private:
    Desktop &m_desktop;
    ClipboardMonitor &m_monitor;
    HistoryKeeper &m_keeper;
    Notifier &m_notifier;
    ProgramLauncher &m_launcher;
    std::function<void()> m_about;
};

} // namespace fern
