#pragma once

// A scripted Desktop for tests and benchmarks: records every call in order and
// replays the answers a test lines up (questions, prompts, the clipboard, the clock).

#include "dialogs/desktop.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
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
    std::optional<uint64_t> ClipboardChangeCount() override;
    void SetClipboardText(const std::string &text) override;
    void ShowBalloon(const std::string &title, const std::string &message,
                     BalloonIcon icon) override;
    void SetTrayHint(const std::string &hint) override;
    int AskQuestion(const std::string &message) override;
    int AskChoice(const std::string &title, const std::string &message,
                  const std::vector<std::string> &buttons) override;
    void ShowWarning(const std::string &title, const std::string &message) override;
    void PostWarning(const std::string &kind, const std::string &title,
                     const std::string &message) override;
    void ShowMessage(const std::string &message) override;
    std::string InputText(const std::string &caption, const std::string &prompt,
                          const std::string &initial) override;
    std::optional<std::string> ChooseFileToOpen(const FileChoice &choice) override;
    std::optional<std::string> ChooseFileToSave(const FileChoice &choice) override;
    std::optional<std::string> ChooseFolder(const std::string &title,
                                            const std::string &folder) override;
    void ProcessEvents() override;
    TimePoint Now() override;
    PasteTarget KeyboardWindow() override;
    bool CanPaste() override;
    void PasteInto(const PasteTarget &target, PasteKeystroke keystroke) override;

    // The user in the program's dialogs of one model type: each does what a test
    // wants with the model and returns the dialog's result. Each is used once; a
    // dialog without one is a test error.
    template<typename Model> std::deque<std::function<int(Model &)>> &Users() {
        auto &slot = m_users[std::type_index(typeid(Model))];
        if (!slot.users)
            slot = {std::make_shared<std::deque<std::function<int(Model &)>>>(),
                    [](void *users, void *model) {
                        auto &queue
                            = *static_cast<std::deque<std::function<int(Model &)>> *>(users);
                        if (queue.empty())
                            throw std::logic_error(std::string("unexpected dialog: ")
                                                   + typeid(Model).name());
                        auto user = std::move(queue.front());
                        queue.pop_front();
                        return user(*static_cast<Model *>(model));
                    }};
        return *std::static_pointer_cast<std::deque<std::function<int(Model &)>>>(slot.users);
    }

    // Another program takes the clipboard with the text (a change the platform reports).
    void OtherProgramCopies(const std::string &text);

    // Every call, one line each: the method's name, then its arguments after "|".
    std::vector<std::string> log;
    void ClearLog();

    // What the desktop shows and holds.
    std::string clipboard;
    bool clipboardSecret = false; // marked by a password manager
    std::string trayHint;
    std::vector<Balloon> balloons;
    std::vector<Warning> warnings; // modal and posted, in order
    std::vector<std::string> messages; // plain messages
    // Kinds of posted warning still open; a test closes one by erasing it.
    std::vector<std::string> openPostedKinds;

    // Scripted answers, consumed in order; running out is a test error.
    std::deque<int> answers; // mrYes, mrNo, mrCancel
    std::deque<int> choices; // a button's index, or -1
    std::deque<std::optional<std::string>> inputs; // nullopt stands for Cancel
    std::deque<std::optional<std::string>> chosenFiles; // file dialogs; nullopt: Cancel
    std::deque<std::optional<std::string>> chosenFolders; // folder dialogs; nullopt: Cancel
    std::vector<std::string> chooserTitles; // of every file and folder dialog shown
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

    // Where true, the clipboard reports its changes as X11 and Wayland do: the
    // count grows with OtherProgramCopies and with the program's own writes.
    bool reportsChanges = false;
    uint64_t changeCount = 0;

    // The window that has the keyboard, whether pasting into it works, and the
    // windows the program typed a paste into.
    PasteTarget keyboardWindow;
    bool canPaste = true;
    std::vector<std::pair<uint64_t, PasteKeystroke>> pastedInto;

    // Sets the clock to a local date and time.
    void SetNow(int year, int month, int day, int hour, int minute, int second);

protected:
    int runDialog(std::type_index type, void *model) override;

private:
    struct DialogUsers {
        std::shared_ptr<void> users;
        int (*run)(void *users, void *model) = nullptr;
    };
    std::unordered_map<std::type_index, DialogUsers> m_users;
};

} // namespace fern::test
