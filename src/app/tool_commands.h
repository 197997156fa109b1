#pragma once

#include <optional>
#include <string>

namespace fern {

class ClipboardMonitor;
class Desktop;
class LibraryDocument;
class MojoExpansion;
class Notifier;
class ProgramLauncher;
class SearchResults;
struct AppSettings;
struct ConfigLists;

// The Tools commands with dialogs of their own: the list managers, the search,
// the settings, the editors of the library's custom Mojo tags and auto change
// rules, the help and About.
class ToolCommands {
public:
    struct Parts {
        Desktop &desktop;
        AppSettings &settings;
        ConfigLists &lists;
        LibraryDocument &document;
        Notifier &notifier;
        MojoExpansion &expansion;
        ClipboardMonitor &monitor;
        ProgramLauncher &launcher;
    };
    explicit ToolCommands(const Parts &parts);

    // The list manager over the categories, the keywords and the URL list.
    void actToolsCategoryManagerExecute();
    void actToolsKeywordEditorExecute();
    void actURLManagerExecute();

    void actToolsSearchExecute();
    void actSettingsDialogExecute();
    void actToolsMojoExecute();
    void actToolsAutoChangeExecute();
    void actHelpContentsExecute();
    void actHelpAboutExecute();

private:
    // The result list's commands on the entry of a slot, read when used.
    void copyFound(int slot, const std::string &title);
    void exportFound(int slot, const std::string &title);
    // Hands an address to the system's handler, on the launcher's thread.
    void open(const std::string &address);

    Parts m_;
};

} // namespace fern
