#pragma once

// The settings dialog's model: copies of the options and of the category and
// recent-files lists, edited by the pages and handed back only on OK. The view
// binds its controls to the public fields and hands its clicks to the commands.

#include "library/app_settings.h"
#include "util/text.h"

#include <functional>
#include <string>
#include <vector>

namespace fern {

class Prompts;

class SettingsEditor {
public:
    // The Tools page's buttons: the main object's editors, which change what they
    // edit at once, whatever the settings dialog's outcome.
    struct Tools {
        std::function<void()> keywordManager;
        std::function<void()> autoChangeManager;
        std::function<void()> mojoEditor;
        std::function<void()> urlManager;
    };

    SettingsEditor(Prompts &prompts, const AppSettings &settings, StringList categories,
                   StringList recentFiles, Tools tools);

    AppSettings options; // the check boxes and the folder box
    int autoSaveMinutes = kAutoSaveMinutes.defaultMinutes; // the spin box, in its range
    StringList categories; // lbCat
    std::string categoryText; // txtCategory
    StringList recentFiles; // lbMRU
    bool autostart = false; // chkAutostart: start when the user logs in

    // General page: the folder chooser for the default folder.
    void btnDefaultDirClick();

    // Category page; current is the list's current row, -1 for none.
    void btnCatAddClick();
    void btnCatEditClick(int current);
    void btnCatSaveClick(int current);
    void btnCatDeleteClick(const std::vector<int> &selected);
    void btnCatClearClick();

    // Recent-files page.
    void btnMRUAddClick();
    void btnMRUClearClick();
    void btnMRUDeleteClick(const std::vector<int> &selected);
    void btnMRUCheckClick();

    void BitBtn1Click() { run(m_tools.keywordManager); }
    void BitBtn2Click() { run(m_tools.autoChangeManager); }
    void BitBtn3Click() { run(m_tools.mojoEditor); }
    void BitBtn4Click() { run(m_tools.urlManager); }

    // OK: the edited options and categories into the main object's. The file
    // name, the keyword and URL lists and the editor's width stay theirs.
    void ApplyTo(AppSettings &settings, StringList &mainCategories) const;

private:
    // Runs an editor; what fails in it is shown, and the settings stay open.
    void run(const std::function<void()> &command);
    // Asks the question; every answer but No goes on.
    bool confirmed(const std::string &question);

    Prompts &m_prompts;
    Tools m_tools;
};

// The configuration as the settings dialog's OK writes it: every option and
// list of the file, then the recent-files list, and the file flushed.
void WriteSettingsDialogConfig(const std::string &configFile, const AppSettings &settings,
                               const ConfigLists &lists, const StringList &recentFiles);

} // namespace fern
