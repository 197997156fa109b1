#pragma once

// The one seam between the core and the desktop: everything the core needs from
// outside goes through here. The Qt shell implements it; tests use a scripted fake.

#include "util/date_time.h"

#include <optional>
#include <string>

namespace fern {

class About;
class AutoChangeManager;
class HelpViewer;
class EntryEditor;
class ListManager;
class MojoTagEditor;
class SearchResults;
class SettingsEditor;
class Viewer;
struct SearchQuery;

// Modal results as the product compares them.
enum ModalResult : int { mrNone = 0, mrOK = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

enum class BalloonIcon { None, Warning };

class Desktop {
public:
    virtual ~Desktop() = default;

    // The clipboard's plain text; the empty text when it holds none.
    virtual std::string ClipboardText() = 0;
    // False only where the platform reports every change and none was reported
    // since the last read: the clipboard holds what it held then.
    virtual bool ClipboardMayHaveChanged() = 0;
    // Whether what the clipboard holds is marked secret by the program that put
    // it there (a password manager's "x-kde-passwordManagerHint" of "secret").
    virtual bool ClipboardIsSecret() = 0;
    // Replaces the clipboard's contents by the plain text.
    virtual void SetClipboardText(const std::string &text) = 0;

    // A tray balloon, shown for 750 ms; a new one replaces one still showing.
    virtual void ShowBalloon(const std::string &title, const std::string &message, BalloonIcon icon)
        = 0;
    // The tray icon's hint; lines separated by "\n".
    virtual void SetTrayHint(const std::string &hint) = 0;
    // The caption of the tray menu's first, disabled item (mnuFilename).
    virtual void SetFileNameCaption(const std::string &caption) = 0;

    // The Yes/No question: mrYes, mrNo (also Escape) or mrCancel (close box).
    virtual int AskQuestion(const std::string &message) = 0;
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

    // The open-file dialog, starting in the folder; filter as "Name|*.ext".
    // Nothing when cancelled.
    [[nodiscard]] virtual std::optional<std::string> ChooseFileToOpen(const std::string &folder,
                                                                      const std::string &filter)
        = 0;
    // The save-file dialog: adds the default extension to a name typed without one
    // and does not ask before replacing a file. Nothing when cancelled.
    [[nodiscard]] virtual std::optional<std::string>
    ChooseFileToSave(const std::string &folder, const std::string &filter,
                     const std::string &defaultExtension)
        = 0;

    // The folder dialog, starting in the folder. Nothing when cancelled.
    [[nodiscard]] virtual std::optional<std::string> ChooseFolder(const std::string &folder) = 0;

    // The program's own dialogs, each shown modally over its model: mrOK or
    // mrCancel (also the close box and Escape).
    virtual int RunEntryEditor(EntryEditor &editor) = 0;
    virtual int RunListManager(ListManager &manager) = 0;
    virtual int RunViewer(Viewer &viewer) = 0;
    // The search's query dialog edits the query in place only on OK.
    virtual int RunSearchQuery(SearchQuery &query) = 0;
    virtual int RunSearchResults(SearchResults &results) = 0;
    virtual int RunSettings(SettingsEditor &editor) = 0;
    virtual int RunMojoTagEditor(MojoTagEditor &editor) = 0;
    virtual int RunAutoChangeManager(AutoChangeManager &manager) = 0;
    // The About dialog runs the update check itself when it is shown.
    virtual int RunAbout(About &about) = 0;
    virtual int RunHelpViewer(HelpViewer &viewer) = 0;

    // Lets the event loop deliver what is waiting, once (timer ticks included).
    virtual void ProcessEvents() = 0;
    virtual TimePoint Now() = 0;
};

} // namespace fern
