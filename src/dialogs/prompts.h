#pragma once

#include <optional>
#include <string>
#include <vector>

namespace fern {

// Modal results as the product compares them.
enum ModalResult : int { mrNone = 0, mrOK = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// What a file chooser offers: its window title (empty for the platform's own),
// the folder it starts in, the filter as "Name|*.a;*.b|Other|*" and, for saving,
// the extension added to a name typed without one.
struct FileChoice {
    std::string title;
    std::string folder;
    std::string filter;
    std::string defaultExtension;
};

// Questions, warnings, prompts and file choosers: the small modal windows that
// any command may open.
class Prompts {
public:
    virtual ~Prompts() = default;

    // The Yes/No question: mrYes, mrNo (also Escape) or mrCancel (close box).
    virtual int AskQuestion(const std::string &message) = 0;
    // A question with buttons of its own, the first the default: the index of the
    // one pressed, or -1 when the window was closed (or Escape pressed).
    virtual int AskChoice(const std::string &title, const std::string &message,
                          const std::vector<std::string> &buttons)
        = 0;
    // A modal message with the title shown twice (title bar and in large letters).
    virtual void ShowWarning(const std::string &title, const std::string &message) = 0;
    // A warning that does not wait for the user: shown in a window of its own
    // while the program goes on (the clipboard poll, the tray menu). While one of
    // the same kind is still open, another is dropped rather than stacked. The one
    // method that may be called from any thread.
    virtual void PostWarning(const std::string &kind, const std::string &title,
                             const std::string &message)
        = 0;
    // A plain message with an OK button.
    virtual void ShowMessage(const std::string &message) = 0;
    // A one-line prompt: the text as typed on OK, the empty text otherwise.
    virtual std::string InputText(const std::string &caption, const std::string &prompt,
                                  const std::string &initial)
        = 0;

    // The open-file dialog. Nothing when cancelled.
    [[nodiscard]] virtual std::optional<std::string> ChooseFileToOpen(const FileChoice &choice) = 0;
    // The save-file dialog: adds the default extension to a name typed without one
    // and does not ask before replacing a file. Nothing when cancelled.
    [[nodiscard]] virtual std::optional<std::string> ChooseFileToSave(const FileChoice &choice) = 0;
    // The folder dialog, starting in the folder. Nothing when cancelled.
    [[nodiscard]] virtual std::optional<std::string> ChooseFolder(const std::string &title,
                                                                  const std::string &folder)
        = 0;
};

} // namespace fern
