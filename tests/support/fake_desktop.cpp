/*
 * Implements Desktop for tests: each call appends a line to log, and answers come from deques the
 * test fills beforehand, consumed front-first. A call whose deque is empty throws logic_error
 * after logging. Modal dialogs are scripted per model type through Users<Model>(), which runDialog
 * looks up by type_index. The during* hooks fire once, from inside the call that shows a warning,
 * question or balloon.
 */
#include "fake_desktop.h"

#include "util/paths.h"

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace fern::test {

FakeDesktop::FakeDesktop() {
    // A fixed clock, so every test starts from the same Now(); SetNow reads the date as local
    // time, so the stored time point follows the machine's time zone.
    SetNow(2024, 3, 5, 9, 7, 3);
}

std::string FakeDesktop::ClipboardText() {
    log.push_back("ClipboardText");
    return clipboard;
}

std::optional<uint64_t> FakeDesktop::ClipboardChangeCount() {
    // The count advances on every write, but is only reported when reportsChanges is set.
    if (!reportsChanges)
        return std::nullopt;
    return changeCount;
}

// Writes no log line: the change comes from outside the program, and only the clipboard and count
// show it.
void FakeDesktop::OtherProgramCopies(const std::string &text) {
    clipboard = text;
    clipboardSecret = false;
    ++changeCount;
}

bool FakeDesktop::ClipboardIsSecret() {
    log.push_back("ClipboardIsSecret");
    return clipboardSecret;
}

void FakeDesktop::SetClipboardText(const std::string &text) {
    log.push_back("SetClipboardText|" + text);
    clipboard = text;
    clipboardSecret = false;
    ++changeCount;
}

void FakeDesktop::ShowBalloon(const std::string &title, const std::string &message,
                              BalloonIcon icon) {
    log.push_back("ShowBalloon|" + title + "|" + message + "|"
                  + (icon == BalloonIcon::Warning ? "Warning" : "None"));
    balloons.push_back({title, message, icon});
    if (duringBalloon)
        std::exchange(duringBalloon, nullptr)();
}

void FakeDesktop::SetTrayHint(const std::string &hint) {
    log.push_back("SetTrayHint|" + hint);
    trayHint = hint;
}

int FakeDesktop::AskQuestion(const std::string &message) {
    log.push_back("AskQuestion|" + message);
    if (answers.empty())
        throw std::logic_error("unexpected question: " + message);
    const int answer = answers.front();
    answers.pop_front();
    // The hook runs after the answer is taken but before it is returned, like events delivered
    // while a modal question is open.
    if (duringQuestion)
        std::exchange(duringQuestion, nullptr)();
    return answer;
}

int FakeDesktop::AskChoice(const std::string &title, const std::string &message,
                           const std::vector<std::string> &buttons) {
    std::string entry = "AskChoice|" + title + "|" + message;
    for (const std::string &button : buttons)
        entry += "|" + button;
    log.push_back(entry);
    if (choices.empty())
        throw std::logic_error("unexpected choice: " + message);
    const int choice = choices.front();
    choices.pop_front();
    return choice;
}

void FakeDesktop::ShowWarning(const std::string &title, const std::string &message) {
    log.push_back("ShowWarning|" + title + "|" + message);
    warnings.push_back({title, message, ""});
    if (duringWarning)
        std::exchange(duringWarning, nullptr)();
}

void FakeDesktop::PostWarning(const std::string &kind, const std::string &title,
                              const std::string &message) {
    const std::lock_guard lock(postedMutex);
    log.push_back("PostWarning|" + kind + "|" + title + "|" + message);
    // A kind still listed in openPostedKinds is logged but not shown again, until the test erases
    // it from that list.
    if (std::find(openPostedKinds.begin(), openPostedKinds.end(), kind) != openPostedKinds.end())
        return;
    openPostedKinds.push_back(kind);
    warnings.push_back({title, message, kind});
}

void FakeDesktop::ShowMessage(const std::string &message) {
    log.push_back("ShowMessage|" + message);
    messages.push_back(message);
}

std::string FakeDesktop::InputText(const std::string &caption, const std::string &prompt,
                                   const std::string &initial) {
    log.push_back("InputText|" + caption + "|" + prompt + "|" + initial);
    if (inputs.empty())
        throw std::logic_error("unexpected prompt: " + prompt);
    const auto answer = inputs.front();
    inputs.pop_front();
    // A nullopt answer, standing for Cancel, comes back as an empty string.
    return answer.value_or(std::string());
}

std::optional<std::string> FakeDesktop::ChooseFileToOpen(const FileChoice &choice) {
    log.push_back("ChooseFileToOpen|" + choice.folder + "|" + choice.filter);
    chooserTitles.push_back(choice.title);
    if (chosenFiles.empty())
        throw std::logic_error("unexpected open dialog: " + choice.title);
    auto chosen = chosenFiles.front();
    chosenFiles.pop_front();
    return chosen;
}

std::optional<std::string> FakeDesktop::ChooseFileToSave(const FileChoice &choice) {
    log.push_back("ChooseFileToSave|" + choice.folder + "|" + choice.filter + "|"
                  + choice.defaultExtension);
    chooserTitles.push_back(choice.title);
    if (chosenFiles.empty())
        throw std::logic_error("unexpected save dialog: " + choice.title);
    auto chosen = chosenFiles.front();
    chosenFiles.pop_front();
    // The dialog adds the default extension to a name typed without one.
    if (chosen && ExtractFileExt(*chosen).empty())
        *chosen += choice.defaultExtension;
    return chosen;
}

std::optional<std::string> FakeDesktop::ChooseFolder(const std::string &title,
                                                     const std::string &folder) {
    log.push_back("ChooseFolder|" + folder);
    chooserTitles.push_back(title);
    if (chosenFolders.empty())
        throw std::logic_error("unexpected folder dialog: " + title);
    auto chosen = chosenFolders.front();
    chosenFolders.pop_front();
    return chosen;
}

// Finds the entry that Users<Model>() registered for this type; its run function casts the stored
// deque and the model back to their types and calls the next user.
int FakeDesktop::runDialog(std::type_index type, void *model) {
    log.push_back(std::string("RunDialog|") + type.name());
    const auto found = m_users.find(type);
    if (found == m_users.end())
        throw std::logic_error(std::string("unexpected dialog: ") + type.name());
    return found->second.run(found->second.users.get(), model);
}

void FakeDesktop::ProcessEvents() {
    log.push_back("ProcessEvents");
    if (onProcessEvents)
        onProcessEvents();
}

TimePoint FakeDesktop::Now() {
    log.push_back("Now");
    return now;
}

PasteTarget FakeDesktop::KeyboardWindow() {
    return keyboardWindow;
}

bool FakeDesktop::CanPaste() {
    return canPaste;
}

void FakeDesktop::PasteInto(const PasteTarget &target, PasteKeystroke keystroke) {
    log.push_back("PasteInto|" + std::to_string(target.window) + "|" + clipboard);
    pastedInto.emplace_back(target.window, keystroke);
}

void FakeDesktop::ClearLog() {
    log.clear();
}

void FakeDesktop::SetNow(int year, int month, int day, int hour, int minute, int second) {
    std::tm fields {};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // With -1, mktime works out by itself whether daylight saving applies on that date.
    fields.tm_isdst = -1;
    now = std::chrono::system_clock::from_time_t(std::mktime(&fields));
}

} // namespace fern::test
