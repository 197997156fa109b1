#pragma once

// A scripted Desktop for tests and benchmarks: records every call in order and
// replays the answers a test lines up (questions, prompts, the clipboard, the clock).

#include "dialogs/desktop.h"

#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace fern::test {

struct Balloon {
    std::string title;
    std::string message;
    BalloonIcon icon;
};

struct Warning {
    std::string title;
    std::string message;
    std::string kind; // of a posted warning; empty for a modal one
};

// A scripted dialog: the user's steps on its model, then the button that closes it.
template<typename Model>
std::function<int(Model &)> UserActs(std::function<void(Model &)> steps, int result = mrOK) {
    return [steps = std::move(steps), result](Model &model) {
        steps(model);
        return result;
    };
}

class FakeDesktop : public Desktop {
public:
    FakeDesktop();

    std::string ClipboardText() override;
    bool ClipboardIsSecret() override;
    bool ClipboardMayHaveChanged() override { return true; }
    void SetClipboardText(const std::string &text) override;
    void ShowBalloon(const std::string &title, const std::string &message,
                     BalloonIcon icon) override;
    void SetTrayHint(const std::string &hint) override;
    void SetFileNameCaption(const std::string &caption) override;
    int AskQuestion(const std::string &message) override;
    void ShowWarning(const std::string &title, const std::string &message) override;
    void PostWarning(const std::string &kind, const std::string &title,
                     const std::string &message) override;
    void ShowMessage(const std::string &message) override;
    std::string InputText(const std::string &caption, const std::string &prompt,
                          const std::string &initial) override;
    std::optional<std::string> ChooseFileToOpen(const std::string &folder,
                                                const std::string &filter) override;
    std::optional<std::string> ChooseFileToSave(const std::string &folder,
                                                const std::string &filter,
                                                const std::string &defaultExtension) override;
    std::optional<std::string> ChooseFolder(const std::string &folder) override;
    int RunEntryEditor(EntryEditor &editor) override;
    int RunListManager(ListManager &manager) override;
    int RunViewer(Viewer &viewer) override;
    int RunSearchQuery(SearchQuery &query) override;
    int RunSearchResults(SearchResults &results) override;
    int RunSettings(SettingsEditor &editor) override;
    int RunMojoTagEditor(MojoTagEditor &editor) override;
    int RunAutoChangeManager(AutoChangeManager &manager) override;
    int RunAbout(About &about) override;
    int RunHelpViewer(HelpViewer &viewer) override;
    void ProcessEvents() override;
    TimePoint Now() override;

    // Every call, one line each: the method's name, then its arguments after "|".
    std::vector<std::string> log;
    void ClearLog();

    // What the desktop shows and holds.
    std::string clipboard;
    bool clipboardSecret = false; // marked by a password manager
    std::string trayHint;
    std::string fileNameCaption;
    std::vector<Balloon> balloons;
    std::vector<Warning> warnings; // modal and posted, in order
    std::vector<std::string> messages; // plain messages
    // Kinds of posted warning still open; a test closes one by erasing it.
    std::vector<std::string> openPostedKinds;

    // Scripted answers, consumed in order; running out is a test error.
    std::deque<int> answers; // mrYes, mrNo, mrCancel
    std::deque<std::optional<std::string>> inputs; // nullopt stands for Cancel
    std::deque<std::optional<std::string>> chosenFiles; // file dialogs; nullopt: Cancel
    std::deque<std::optional<std::string>> chosenFolders; // folder dialogs; nullopt: Cancel
    // The user in the program's dialogs: does what a test wants with the model
    // and returns the dialog's result. Each is used once; a dialog without one
    // is a test error.
    std::deque<std::function<int(EntryEditor &)>> entryEditors;
    std::deque<std::function<int(ListManager &)>> listManagers;
    std::deque<std::function<int(Viewer &)>> viewers;
    std::deque<std::function<int(SearchQuery &)>> searchQueries;
    std::deque<std::function<int(SearchResults &)>> searchResults;
    std::deque<std::function<int(SettingsEditor &)>> settingsEditors;
    std::deque<std::function<int(MojoTagEditor &)>> mojoEditors;
    std::deque<std::function<int(AutoChangeManager &)>> autoChangeManagers;
    std::deque<std::function<int(About &)>> abouts;
    std::deque<std::function<int(HelpViewer &)>> helpViewers;
    TimePoint now;
    // Called while a warning or question is "open", as a modal loop would deliver
    // events, and while a balloon shows.
    std::function<void()> duringWarning;
    std::function<void()> duringQuestion;
    std::function<void()> duringBalloon;
    // Called when the core lets the event loop run.
    std::function<void()> onProcessEvents;

    // PostWarning may come from another thread.
    std::mutex postedMutex;

    // Sets the clock to a local date and time.
    void SetNow(int year, int month, int day, int hour, int minute, int second);
};

} // namespace fern::test
