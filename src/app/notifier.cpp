/*
 * Routes balloons and the tray hint to the tray. It also remembers one clipboard text that a
 * command already announced, so the poll does not announce it a second time. ConfirmClipboardWrite
 * stores that text and raises a flag, and TakeConfirmed clears the flag on every call.
 */
#include "app/notifier.h"

#include "dialogs/tray_voice.h"
#include "library/app_settings.h"
#include "util/paths.h"
#include "util/product.h"

namespace fern {

Notifier::Notifier(TrayVoice &tray, const AppSettings &settings)
    : m_tray(tray)
    , m_settings(settings) { }

void Notifier::ShowNotifier(const std::string &title, const std::string &message) {
    // Ordinary balloons depend on ShowNotifiers, while alerts ignore it. A confirmation is
    // recorded even when its balloon is hidden.
    if (m_settings.ShowNotifiers)
        m_tray.ShowBalloon(title, message, BalloonIcon::None);
}

void Notifier::ConfirmClipboardWrite(const std::string &text, const std::string &title,
                                     const std::string &message) {
    m_confirmedText = text;
    m_confirmed = true;
    ShowNotifier(title, message);
}

bool Notifier::TakeConfirmed(const std::string &text) {
    const bool confirmed = m_confirmed && text == m_confirmedText;
    // Cleared even on a mismatch: with "a" confirmed, checking "b" returns false, and a later
    // check of "a" returns false too.
    m_confirmed = false;
    return confirmed;
}

void Notifier::ShowAlertNotifier(const std::string &title, const std::string &message) {
    m_tray.ShowBalloon(title, message, BalloonIcon::Warning);
}

void Notifier::SetTrayHint(const std::string &hint) {
    m_tray.SetTrayHint(hint);
}

void Notifier::UpdateTrayHint(const std::string &fileName) {
    SetTrayHint(std::string(kProductName) + "\n" + ExtractFileName(fileName)
                + "\nRight Click for Menu");
}

} // namespace fern
