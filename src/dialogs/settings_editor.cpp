/*
 * Backs the settings dialog: it edits copies of the settings, the category list and the
 * recent-file list, and ApplyTo copies back the fields it handles. Commands confirm through
 * Prompts, and list deletions go through EraseRows. The auto-save interval is edited as whole
 * minutes in autoSaveMinutes and converted back on apply. WriteSettingsDialogConfig puts the
 * settings, lists and recent files into one store and flushes it once.
 */
#include "dialogs/settings_editor.h"

#include "dialogs/prompts.h"
#include "dialogs/rows.h"
#include "library/ini_store.h"
#include "library/recent_files.h"
#include "util/paths.h"
#include "util/product.h"

#include <algorithm>
#include <exception>

namespace fern {
namespace {

bool valid(const StringList &list, int row) {
    return row >= 0 && static_cast<size_t>(row) < list.size();
}

std::string countOf(size_t count) {
    // FormatThousands is given an int32_t, so larger counts are capped at INT32_MAX before the
    // cast instead of wrapping.
    return FormatThousands(static_cast<int32_t>(std::min<size_t>(count, INT32_MAX)));
}

} // namespace

SettingsEditor::SettingsEditor(Prompts &prompts, const AppSettings &settings,
                               StringList categoryItems, StringList recentItems, Tools tools)
    : options(settings)
    , categories(std::move(categoryItems))
    , recentFiles(std::move(recentItems))
    , m_prompts(prompts)
    , m_tools(std::move(tools)) {
    // The folder gets a trailing separator from the start, so the folder chooser and ApplyTo see
    // the same form.
    options.LastDir = AddTrailingBackslash(settings.LastDir);
    // The box holds whole minutes within its range, whatever the file said.
    autoSaveMinutes = kAutoSaveMinutes.MinutesOf(settings.AutoSaveInterval);
}

void SettingsEditor::run(const std::function<void()> &command) {
    if (!command)
        return;
    // Any std::exception from the command becomes a warning and does not leave the dialog.
    try {
        command();
    } catch (const std::exception &error) {
        m_prompts.ShowWarning(kProductName, error.what());
    }
}

bool SettingsEditor::confirmed(const std::string &question) {
    // Only an explicit No declines; the close box's mrCancel counts as agreement.
    return m_prompts.AskQuestion(question) != mrNo;
}

void SettingsEditor::btnDefaultDirClick() {
    if (const auto chosen = m_prompts.ChooseFolder("Select the default folder", options.LastDir))
        options.LastDir = AddTrailingBackslash(*chosen);
}

void SettingsEditor::btnCatAddClick() {
    if (categoryText.empty())
        return;
    // The edit box is cleared after the add, whether or not AddTextIfNew took the text.
    AddTextIfNew(categories, categoryText);
    categoryText.clear();
}

void SettingsEditor::btnCatEditClick(int current) {
    // Edit only loads the row into the edit box; Save later writes the box back to the row then
    // current.
    if (valid(categories, current))
        categoryText = categories[current];
}

void SettingsEditor::btnCatSaveClick(int current) {
    if (!valid(categories, current) || categoryText.empty())
        return;
    // The empty-box check above means Save never blanks a row.
    categories[current] = categoryText;
    categoryText.clear();
}

void SettingsEditor::btnCatDeleteClick(const std::vector<int> &selected) {
    if (confirmed("Okay to delete [" + countOf(selected.size()) + "] items?"))
        EraseRows(categories, selected);
}

void SettingsEditor::btnCatClearClick() {
    if (confirmed("Okay to clear [" + countOf(categories.size()) + "] items?"))
        categories.clear();
}

void SettingsEditor::btnMRUAddClick() {
    const auto chosen
        = m_prompts.ChooseFileToOpen({"Add existing file", "", "fernNest Files|*.fernNest", ""});
    if (chosen)
        recentFiles.insert(recentFiles.begin(), *chosen);
}

void SettingsEditor::btnMRUClearClick() {
    if (confirmed("Clear MRU List?"))
        recentFiles.clear();
}

void SettingsEditor::btnMRUDeleteClick(const std::vector<int> &selected) {
    if (confirmed("Okay to delete [" + countOf(selected.size()) + "] items?"))
        EraseRows(recentFiles, selected);
}

void SettingsEditor::btnMRUCheckClick() {
    if (!confirmed("Okay to continue, this may remove items?"))
        return;
    // remove_if moves the files that exist to the front in their order and returns where the
    // leftovers start, so the removed count is end minus that point.
    const auto missing = std::remove_if(recentFiles.begin(), recentFiles.end(),
                                        [](const std::string &file) { return !FileExists(file); });
    const size_t removed = static_cast<size_t>(recentFiles.end() - missing);
    recentFiles.erase(missing, recentFiles.end());
    // Nothing is shown when every file exists.
    if (removed > 0)
        m_prompts.ShowMessage(countOf(removed) + " - items removed!");
}

void SettingsEditor::ApplyTo(AppSettings &settings, StringList &mainCategories) const {
    // Only the fields assigned here are taken from the dialog; the caller's other settings keep
    // their values.
    mainCategories = categories;
    settings.Field_Title = options.Field_Title;
    settings.Field_Tag = options.Field_Tag;
    settings.Field_Content = options.Field_Content;
    settings.SearchCaseSensitive = options.SearchCaseSensitive;
    settings.LastDir = AddTrailingBackslash(options.LastDir);
    settings.AutoSave = options.AutoSave;
    settings.Notify = options.Notify;
    settings.ShowNotifiers = options.ShowNotifiers;
    // Converts the minutes back into the stored interval through the same range object used when
    // the dialog opened.
    settings.AutoSaveInterval = kAutoSaveMinutes.IntervalOf(autoSaveMinutes);
    settings.SaveURLS = options.SaveURLS;
    settings.Catcher = options.Catcher;
    settings.CatcherCaseSensitive = options.CatcherCaseSensitive;
    settings.AutoChange = options.AutoChange;
    settings.AutoChangeCaseSensitive = options.AutoChangeCaseSensitive;
    settings.AutoChangeMacro = options.AutoChangeMacro;
    settings.KeepHistory = options.KeepHistory;
    settings.PickerShortcut = options.PickerShortcut;
    settings.Terminals = options.Terminals;
    settings.MergeChanges = options.MergeChanges;
}

void WriteSettingsDialogConfig(const std::string &configFile, const AppSettings &settings,
                               const ConfigLists &lists, const StringList &recentFiles) {
    IniStore store(configFile);
    WriteAppSettings(store, settings, lists);
    RecentFiles::WriteInto(store, recentFiles);
    // Flush runs once, after both the settings and the recent files are in the store.
    store.Flush();
}

} // namespace fern
