#include "app/notifier.h"

#include "dialogs/desktop.h"
#include "library/app_settings.h"
#include "util/paths.h"

namespace fern {

Notifier::Notifier(Desktop &desktop, const AppSettings &settings)
    : m_desktop(desktop)
    , m_settings(settings) { }

void Notifier::ShowNotifier(const std::string &title, const std::string &message) {
    if (m_settings.ShowNotifiers)
        m_desktop.ShowBalloon(title, message, BalloonIcon::None);
}

void Notifier::ShowAlertNotifier(const std::string &title, const std::string &message) {
    m_desktop.ShowBalloon(title, message, BalloonIcon::Warning);
}

void Notifier::SetTrayHint(const std::string &hint) {
    m_desktop.SetTrayHint(hint);
}

void Notifier::UpdateTrayHint(const std::string &fileName) {
    SetTrayHint("fernNest\n" + ExtractFileName(fileName) + "\nLeft Click for Menu");
}

void Notifier::SetFileNameCaption(const std::string &caption) {
    m_fileNameCaption = caption;
    m_desktop.SetFileNameCaption(caption);
}

void Notifier::RefreshFileNameCaption() {
    // Every tick asks; the desktop hears only of a change, so an idle tick stays cheap.
    const std::string &name = m_settings.LibraryFileName;
    const std::string_view caption = name.empty() ? "Untitled" : FileNamePart(name);
    if (caption != m_fileNameCaption)
        SetFileNameCaption(std::string(caption));
}

} // namespace fern
