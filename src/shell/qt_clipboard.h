#pragma once

#include "shell/shell_clipboard.h"

namespace fern {

// The clipboard through Qt: on X11 (xcb) the platform reports every change
// (XFixes selection events), so a read is kept until the next change and the
// change count is exact; elsewhere every read asks the owner again and no count
// is kept, so every poll looks.
class QtClipboard : public ShellClipboard {
public:
    QtClipboard();

    std::string ClipboardText() override;
    bool ClipboardIsSecret() override;
    std::optional<uint64_t> ClipboardChangeCount() override;
    void SetClipboardText(const std::string &text) override;

private:
    void read();

    bool m_changesReported = false;
    uint64_t m_changes = 0;
    // What the last read found, and at which count it read.
    std::optional<uint64_t> m_readAt;
    std::string m_text;
    bool m_secret = false;
};

} // namespace fern
