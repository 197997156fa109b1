#pragma once

// The About dialog's model: the program's details, the feedback mail, and the
// update check's outcome. The download itself is the shell's: it fetches the
// descriptor without holding the program and hands the model the bytes or the
// reason it failed.

#include "util/text.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fern {

class Prompts;

// What the update server publishes, with the defaults for missing keys.
struct UpdateDescriptor {
    std::string version;
    std::string url;
    std::string appURL;
    StringList releaseNotes;
};
UpdateDescriptor ReadUpdateDescriptor(std::string_view bytes, const std::string &defaultAppURL);

// The program's version as four numbers joined by dots.
std::string FileVersion();

class About {
public:
    struct Settings {
        std::string updateHost;
        std::string appURL;
        std::string feedbackEMail;
    };
    // open hands an address to the system's handler for it.
    About(Prompts &prompts, Settings settings, std::function<void(const std::string &)> open);

    std::string Caption() const { return "About fernNest " + FileVersion(); }
    // The application details page's rows: property, value.
    std::vector<std::pair<std::string, std::string>> Details() const;

    // The descriptor's address: https unless the host setting names its own
    // scheme; nothing when no update host is set.
    std::optional<std::string> DescriptorAddress() const;

    // The updates page as the view shows it.
    enum class VersionColour { Black, Red, Green };
    struct Updates {
        std::string currentVersion;
        std::string internetVersion; // empty until a check has succeeded
        VersionColour colour = VersionColour::Black;
        std::string downloadURL;
        std::string appURL;
        std::string releaseNotes;
        bool btnDownload = false;
        bool btnDirectDownload = false;
        bool btnAppURL = false;
        bool checking = false;
    };
    const Updates &UpdatesPage() const { return m_updates; }

    // The check's steps: started, then one of the outcomes. Without an update
    // host there is nothing to start, and the release notes say so.
    void CheckStarted();
    void CheckSucceeded(std::string_view descriptorBytes);
    void CheckFailed(const std::string &message);
    void NoUpdateHost();

    // A link of the informational pages.
    void OpenLink(const std::string &address) { openWebAddress(address); }
    void btnDownloadClick() { openWebAddress(m_updates.appURL); }
    void btnAppURLClick() { openWebAddress(m_updates.appURL); }
    void btnDirectDownloadClick() { openWebAddress(m_updates.downloadURL); }
    // Whether a feedback address is set: without one there is nobody to write to.
    bool CanSendFeedback() const { return !m_settings.feedbackEMail.empty(); }
    // Whether an update server is set, so that a check can tell anything.
    bool CanCheck() const { return DescriptorAddress().has_value(); }
    // The feedback mail, composed in the user's mail program.
    std::string FeedbackAddress(const std::string &subject, const std::string &message) const;
    // Does nothing without a feedback address.
    void SpeedButton1Click(const std::string &subject, const std::string &message);

    // Only web addresses are opened: the descriptor comes from the network, and
    // a local program's path in it must not be run.

private:
    void openWebAddress(const std::string &address);

    Prompts &m_prompts;
    Settings m_settings;
    std::function<void(const std::string &)> m_open;
    Updates m_updates;
};

} // namespace fern
