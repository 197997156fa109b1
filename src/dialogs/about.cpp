/*
 * Keeps the About dialog's state and follows the update check. The shell fetches from
 * DescriptorAddress and, after CheckStarted, reports CheckSucceeded with the bytes or CheckFailed
 * with a reason; it calls NoUpdateHost when there is no address. CheckSucceeded parses the bytes
 * through ReadUpdateDescriptor, then sets the colour and the buttons by comparing the result with
 * FileVersion. Links and the feedback mail leave only through the open callback.
 */
#include "dialogs/about.h"

#include "dialogs/prompts.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "util/system.h"
#include "util/url.h"

namespace fern {
namespace {

constexpr const char *kDescriptorPath = "/files/fernNest.orreryUDF";
constexpr const char *kNoHost
    = "No update server is set, so nothing was looked up on the internet. An administrator can "
      "name one as \"UpdateHost\" in the \"Options\" section of the configuration file.";

} // namespace

UpdateDescriptor ReadUpdateDescriptor(std::string_view bytes, const std::string &defaultAppURL) {
    const IniStore store = IniStore::FromBytes(bytes);
    UpdateDescriptor descriptor;
    descriptor.version = store.ReadString("Header", "Version", "1.0.0.0");
    descriptor.url = store.ReadString("Header", "URL", "");
    descriptor.appURL = store.ReadString("Header", "AppURL", defaultAppURL);
    ReadCountedList(store, "ReleaseNotes", descriptor.releaseNotes, "");
    return descriptor;
}

std::string FileVersion() {
    // The build's version has three numbers; the fourth, the build, is 0.
    std::string version = FERNNEST_VERSION;
    int dots = 0;
    for (const char c : version)
        dots += c == '.';
    for (; dots < 3; ++dots)
        version += ".0";
    return version;
}

About::About(Prompts &prompts, Settings settings, std::function<void(const std::string &)> open)
    : m_prompts(prompts)
    , m_settings(std::move(settings))
    , m_open(std::move(open)) {
    // The current version is set once here; CheckFailed keeps it when it resets the rest of the
    // page.
    m_updates.currentVersion = FileVersion();
    m_updates.releaseNotes
        = "Click the \"Check for new Version\" Button to check on the internet for a new version "
          "of this software, release notes will appear here and if the version number differs "
          "the \"Internet Version\" will change to red, and the Download Button will enable.";
}

std::vector<std::pair<std::string, std::string>> About::Details() const {
    return {
        {"Version", FileVersion()},
        {"Product Version", FERNNEST_VERSION},
        {"Description", "fernNest clipboard manager and snippet library"},
        {"Comments", "Keeps what you copy, files what you need, pastes it with its tags filled."},
        {"Copyright", "Copyright (C) the fernNest developers"},
        {"Current Username", GetCurrentUserName()},
        {"Computer Name", GetMachineName()}};
}

std::optional<std::string> About::DescriptorAddress() const {
    std::string host = Trimmed(m_settings.updateHost);
    if (host.empty())
        return std::nullopt;
    // Trailing slashes are stripped so that appending the descriptor path, which starts with a
    // slash, never gives a double slash.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    if (IsWebAddress(host))
        return host + kDescriptorPath;
    return "https://" + host + kDescriptorPath;
}

void About::CheckStarted() {
    m_updates.checking = true;
}

void About::CheckSucceeded(std::string_view descriptorBytes) {
    m_updates.checking = false;
    const UpdateDescriptor descriptor = ReadUpdateDescriptor(descriptorBytes, m_settings.appURL);
    m_updates.internetVersion = descriptor.version;
    m_updates.downloadURL = descriptor.url;
    m_updates.appURL = descriptor.appURL;
    // Any difference counts, an older published version too.
    const bool differs = m_updates.internetVersion != m_updates.currentVersion;
    m_updates.colour = differs ? VersionColour::Red : VersionColour::Green;
    m_updates.btnDownload = differs;
    // The two link buttons depend only on whether the descriptor supplied an address for them, not
    // on the version.
    m_updates.btnDirectDownload = !m_updates.downloadURL.empty();
    m_updates.btnAppURL = !m_updates.appURL.empty();
    m_updates.releaseNotes = JoinLines(descriptor.releaseNotes);
}

void About::CheckFailed(const std::string &message) {
    // Nothing was learnt: no version is shown as published, nothing to open.
    m_updates = Updates {m_updates.currentVersion};
    m_updates.internetVersion = "unknown";
    m_updates.releaseNotes = "The check for a new version failed: " + message;
    m_prompts.ShowWarning("Download Error!", message);
}

void About::NoUpdateHost() {
    m_updates.checking = false;
    m_updates.releaseNotes = kNoHost;
}

void About::openWebAddress(const std::string &address) {
    const std::string trimmed = Trimmed(address);
    // With an empty callback there is nothing to call, so the address is dropped as well.
    if (IsWebAddress(trimmed) && m_open)
        m_open(trimmed);
}

std::string About::FeedbackAddress(const std::string &subject, const std::string &message) const {
    // Subject and message are each URL-encoded before being joined into the mailto address, the
    // subject after a fixed prefix.
    return "mailto:" + m_settings.feedbackEMail + "?subject=fernNest%20Feedback_"
        + UrlEncode(subject, SpaceEncoding::Percent)
        + "&body=" + UrlEncode(message, SpaceEncoding::Percent);
}

void About::SpeedButton1Click(const std::string &subject, const std::string &message) {
    if (m_open && CanSendFeedback())
        m_open(FeedbackAddress(subject, message));
}

} // namespace fern
