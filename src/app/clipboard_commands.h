#pragma once

#include <functional>
#include <string>

namespace fern {

class ClipboardMonitor;
class Desktop;
class Notifier;
class ProgramLauncher;

// The commands on the clipboard and on what the poll gathered: history, the
// URL list, clearing the clipboard and the viewer. None touches the library.
class ClipboardCommands {
public:
    ClipboardCommands(Desktop &desktop, ClipboardMonitor &monitor, Notifier &notifier,
                      ProgramLauncher &launcher, std::function<void()> about);

    void actContentsLastEntryExecute();
    void mnuHistoryItemClick(int slot);
    void actToolsClearHistoryExecute();
    void mnuURLItemClick(const std::string &url);
    void mnuURLLaunchItemClick(const std::string &url);
    void actToolsClearClipboardExecute();
    void actToolsViewerExecute();

private:
    Desktop &m_desktop;
    ClipboardMonitor &m_monitor;
    Notifier &m_notifier;
    ProgramLauncher &m_launcher;
    std::function<void()> m_about;
};

// Whether an address is a web or ftp address, the only kind Launch URL opens:
// the URL list also gathers "file:" and other schemes, and a crafted copy must
// not get a local file or a scheme handler opened.
bool IsLaunchableUrl(const std::string &url);

} // namespace fern
