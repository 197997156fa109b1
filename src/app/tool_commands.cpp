/*
 * Runs the menu's tool and help commands, each against the parts handed in at construction. These
 * cover the list managers, search, settings, the tag and auto-change editors, help and about. Most
 * open one dialog through the desktop and write their results back only when it ends with mrOK.
 * Search turns matching slots into result rows, whose copy and export actions call back into this
 * object. Library edits go through the document's ChangeLibrary, with a step that reads or writes
 * an IniStore.
 */
#include "app/tool_commands.h"

#include "app/autostart.h"
#include "app/clipboard_monitor.h"
#include "app/library_document.h"
#include "app/mojo_expansion.h"
#include "app/notifier.h"
#include "app/program_launcher.h"
#include "dialogs/about.h"
#include "dialogs/auto_change_manager.h"
#include "dialogs/desktop.h"
#include "dialogs/help_viewer.h"
#include "dialogs/list_manager.h"
#include "dialogs/mojo_tag_editor.h"
#include "dialogs/search_results.h"
#include "dialogs/settings_editor.h"
#include "dialogs/text_file_choice.h"
#include "library/app_settings.h"
#include "library/entry_search.h"
#include "library/entry_table.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "library/recent_files.h"
#include "util/paths.h"
#include "util/product.h"
#include "util/system.h"

namespace fern {
ToolCommands::ToolCommands(const Parts &parts)
    : m_(parts) { }

void ToolCommands::actToolsCategoryManagerExecute() {
    // Edits the category list in place; the keyword and URL managers below work the same way on
    // their lists.
    EditList(m_.desktop, "fernNest :: Category Manager", &m_.lists.Categories);
}

void ToolCommands::actToolsKeywordEditorExecute() {
    EditList(m_.desktop, "fernNest :: Keyword Manager", &m_.lists.Keywords);
}

void ToolCommands::actURLManagerExecute() {
    EditList(m_.desktop, "fernNest :: URL Manager", &m_.lists.URLList);
}

void ToolCommands::actToolsSearchExecute() {
    // The query starts from the last search's settings. On OK they are stored back before
    // searching, so a search that finds nothing still remembers its term and fields.
    SearchQuery query {m_.settings.LastSearch, m_.settings.SearchCaseSensitive,
                       m_.settings.Field_Title, m_.settings.Field_Tag, m_.settings.Field_Content};
    if (m_.desktop.RunDialog(query) != mrOK)
        return;
    m_.settings.LastSearch = query.term;
    m_.settings.SearchCaseSensitive = query.caseSensitive;
    m_.settings.Field_Title = query.title;
    m_.settings.Field_Tag = query.tags;
    m_.settings.Field_Content = query.content;

    const EntryTable &entries = m_.document.Entries();
    std::vector<SearchResults::Row> rows;
    // Each row carries the slot as its key and again as text, followed by the title, category and
    // tags copied into strings.
    for (const int slot : SearchEntries(entries, query)) {
        const ClipEntry &entry = entries[slot];
        rows.push_back({slot, std::to_string(slot), std::string(entry.Title()),
                        std::string(entry.Category()), std::string(entry.Tags())});
    }
    if (rows.empty()) {
        m_.desktop.ShowWarning(kProductName, "This search yielded no results!");
        return;
    }
    // The count passes through FormatThousands as an int32_t.
    const std::string caption
        = "fernNest :: [" + FormatThousands(static_cast<int32_t>(rows.size())) + "] Search Results";
    // The results dialog's copy and export actions call copyFound and exportFound with the row's
    // slot and title.
    SearchResults results(
        caption, std::move(rows),
        [this](int slot, const std::string &title) { copyFound(slot, title); },
        [this](int slot, const std::string &title) { exportFound(slot, title); });
    m_.desktop.RunDialog(results);
}

void ToolCommands::copyFound(int slot, const std::string &title) {
    // The list is a snapshot; the entry may have gone since.
    const auto text = m_.expansion.EntryText(slot);
    if (!text)
        return;
    // Not trimmed: the copy is the entry's text with its final line break.
    m_.monitor.SetClipboardUnrecorded(*text);
    m_.notifier.ShowNotifier(kProductName, title + "\nCopied to clipboard.");
}

void ToolCommands::exportFound(int slot, const std::string &title) {
    // The entry is checked before a file is asked for. The text is built through the lambda handed
    // to SaveTextFileAs, and the notice shows only when that call returns true.
    if (!m_.expansion.EntryText(slot))
        return;
    if (SaveTextFileAs(m_.desktop, {"Export contents to...", "", "Plain Text Files|*.txt;*.lst"},
                       [&] { return ExportedEntryText(m_.expansion, slot); }))
        m_.notifier.ShowNotifier(kProductName, title + "\nExported to File.");
}

void ToolCommands::actSettingsDialogExecute() {
    // The four callbacks let the editor open the keyword, auto-change, tag and URL editors from
    // within it. Cancelling skips ApplyTo, the configuration write and the autostart change.
    SettingsEditor editor(m_.desktop, m_.settings, m_.lists.Categories,
                          RecentFiles(m_.settings.ConfigFile).Read(),
                          {[this] { actToolsKeywordEditorExecute(); },
                           [this] { actToolsAutoChangeExecute(); },
                           [this] { actToolsMojoExecute(); }, [this] { actURLManagerExecute(); }});
    const bool autostart = AutostartEnabled();
    editor.autostart = autostart;
    if (m_.desktop.RunDialog(editor) != mrOK)
        return;
    editor.ApplyTo(m_.settings, m_.lists.Categories);
    // The configuration is written at once, with the recent-file list as the editor left it.
    WriteSettingsDialogConfig(m_.settings.ConfigFile, m_.settings, m_.lists, editor.recentFiles);
    // The autostart state was read before the dialog and is written only when the user changed it.
    if (editor.autostart != autostart)
        SetAutostart(editor.autostart, ProgramFile());
}

void ToolCommands::actToolsMojoExecute() {
    // Changes the editor makes reach the library through the document's ChangeLibrary. FormCreate
    // prepares the editor before it is shown, and only its width is kept, on OK.
    MojoTagEditor editor(
        m_.desktop, [this](FunctionRef<void(IniStore &)> step) { m_.document.ChangeLibrary(step); },
        m_.settings.MojoWidth);
    editor.FormCreate();
    if (m_.desktop.RunDialog(editor) == mrOK)
        m_.settings.MojoWidth = editor.width;
}

void ToolCommands::actToolsAutoChangeExecute() {
    StringList stored;
    // The stored rules are also read through ChangeLibrary, so the dialog starts from the
    // library's current list.
    m_.document.ChangeLibrary(
        [&stored](IniStore &store) { ReadCountedList(store, "AutoChange", stored, ""); });
    AutoChangeManager manager(m_.desktop, stored);
    if (m_.desktop.RunDialog(manager) != mrOK)
        return;
    // Only the rules change: whatever else reached the file meanwhile stays.
    const StringList rules = manager.Stored();
    m_.document.ChangeLibrary(
        [&rules](IniStore &store) { WriteCountedList(store, "AutoChange", rules); });
}

void ToolCommands::open(const std::string &address) {
    // A single launch step that opens the address.
    m_.launcher.Run({{LaunchStep::Kind::Open, {address}}});
}

void ToolCommands::actHelpContentsExecute() {
    const auto index = FindHelpIndex(HelpFolders(ProgramFolder()));
    // When no help index is found in the folders derived from the program folder, a warning is
    // shown instead of the viewer.
    if (!index) {
        m_.desktop.ShowWarning(kProductName, "Help File Not Found, Check Installation!");
        return;
    }
    HelpViewer viewer("fernNest :: Help", *index,
                      [this](const std::string &address) { open(address); });
    m_.desktop.RunDialog(viewer);
}

void ToolCommands::actHelpAboutExecute() {
    // The about dialog shows three settings values, and its links open through the launcher.
    About about(m_.desktop, {m_.settings.UpdateHost, m_.settings.AppURL, m_.settings.FeedbackEMail},
                [this](const std::string &address) { open(address); });
    m_.desktop.RunDialog(about);
}

} // namespace fern
