/*
 * Builds every window of the program around sample models and a FakeDesktop, shows it, pumps the
 * event queue so it lays itself out, then hands it to the caller's callback under a name and hides
 * it again. The tray menu comes first through menus(), then each dialog in a block of its own, so
 * the dialog and its model are destroyed before the next one opens. Dialogs with a page tree go
 * through presentPages, which calls back once per tree item. The help viewer is only opened when
 * SetHelpIndex was given a non-empty path beforehand.
 */
#include "window_catalogue.h"

#include "dialogs/about.h"
#include "dialogs/auto_change_manager.h"
#include "dialogs/entry_editor.h"
#include "dialogs/help_viewer.h"
#include "dialogs/list_manager.h"
#include "dialogs/mojo_tag_editor.h"
#include "dialogs/picker.h"
#include "dialogs/search_results.h"
#include "dialogs/settings_editor.h"
#include "dialogs/viewer.h"
#include "fake_desktop.h"
#include "library/entry_search.h"
#include "library/entry_table.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "monitor/history_ring.h"
#include "shell/dialogs/about_dialog.h"
#include "shell/dialogs/ask_dialog.h"
#include "shell/dialogs/auto_change_dialog.h"
#include "shell/dialogs/entry_dialog.h"
#include "shell/dialogs/help_dialog.h"
#include "shell/dialogs/input_dialog.h"
#include "shell/dialogs/list_manager_dialog.h"
#include "shell/dialogs/mojo_dialog.h"
#include "shell/dialogs/picker_dialog.h"
#include "shell/dialogs/search_dialogs.h"
#include "shell/dialogs/settings_dialog.h"
#include "shell/dialogs/viewer_dialog.h"
#include "shell/dialogs/warning_dialog.h"
#include "shell/menu_renderer.h"
#include "tray/entry_rows.h"
#include "tray/tray_menu.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

#include <memory>

namespace fern::test {
namespace {

// Set by SetHelpIndex; while it is empty, ForEachWindow skips the help window.
QString g_helpIndex;

// Shows the window, lets it settle, and hands it on.
void present(const std::function<void(const QString &, QWidget &)> &look, const QString &name,
             QWidget &window) {
    window.show();
    // Delivers the pending show, layout and resize events, so the callback sees the window at its
    // final size.
    QApplication::processEvents();
    look(name, window);
    // Hidden afterwards so it is not left on screen while the next window is shown.
    window.hide();
}

// Every page of a dialog whose tree picks its pages, one after the other.
void presentPages(const std::function<void(const QString &, QWidget &)> &look,
                  const QString &prefix, QWidget &dialog) {
    // Takes the first tree widget among the dialog's descendants; its items are the pages, and
    // selecting one switches the page.
    auto *tree = dialog.findChild<QTreeWidget *>();
    dialog.show();
    QApplication::processEvents();
    // The iterator walks nested child items as well, depending first, so sub-pages get their own
    // call too.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        tree->setCurrentItem(*it);
        QApplication::processEvents();
        QString page = (*it)->text(0).toLower();
        // Each run of characters other than lower-case letters and digits becomes one dash, so a
        // page titled "Paste & Keys" is handed over as "<prefix>-paste-keys".
        page.replace(QRegularExpression("[^a-z0-9]+"), "-");
        look(prefix + "-" + page, dialog);
    }
    dialog.hide();
}

// A small library in INI form with CRLF line ends: one entry listed under Contents, and three Mojo
// tags, each with its own Mojo_<tag> section whose Count matches its numbered lines.
std::string sampleLibrary() {
    return "[Contents]\r\nCount=1\r\n1={A}\r\n[{A}]\r\nTitle=Signature\r\nGUID={A}\r\n"
           "[MojoTags]\r\nCount=3\r\n1=sig\r\n2=address\r\n3=greeting\r\n"
           "[Mojo_sig]\r\nCount=2\r\n1=Kind regards,\r\n2=Alex Fern\r\n"
           "[Mojo_address]\r\nCount=1\r\n1=1 Fern Lane\r\n[Mojo_greeting]\r\nCount=1\r\n1=Hello\r\n";
}

// Renders the tray menu from six entries, two history records, URLs, categories and recent files,
// captures the root menu and then each top-level submenu, and finally captures the Edit submenu of
// a menu built while the library is still loading.
void menus(const std::function<void(const QString &, QWidget &)> &look) {
    auto entries = std::make_unique<EntryTable>();
    const char *titles[] = {"Signature", "Meeting notes", "@Build and test", "Postal address",
                            "#sig# reply", "Invoice template"};
    for (int i = 0; i < 6; ++i)
        entries->Edit(i).Fill(titles[i], 1, LineList::FromText("text").View(), i % 2 ? "Work" : "",
                              "", "{G" + std::to_string(i) + "}");
    HistoryRing history;
    history.Record("https://example.org/page", "16/12/2026 09:12:01");
    history.Record("Kind regards, Alex", "16/12/2026 09:13:40");
    const StringList urls {"https://example.org/page", "mailto:alex@example.org"};
    const StringList categories {"Work", "Home"};
    const StringList recent {"/home/alex/clips.fernNest", "/home/alex/team.fernNest"};
    const std::string file = "/home/alex/clips.fernNest", clipboard = "Kind regards, Alex";
    const MenuItem root
        = BuildTrayMenu({*entries, history, urls, categories, recent, file, clipboard});
    // The first callback builds entry submenus on request from the current entries and categories;
    // the second ignores chosen items, since nothing is run here.
    MenuRenderer renderer(
        [&](EntrySubmenu which) {
            return BuildEntrySubmenu(which, EntryRows::Of(*entries, categories), *entries);
        },
        [](const MenuItem &) {});
    QMenu menu;
    renderer.Render(menu, root);
    // A fixed position, so each run places the menu alike.
    menu.popup(QPoint(40, 40));
    QApplication::processEvents();
    look("menu", menu);
    for (QAction *action : menu.actions()) {
        QMenu *submenu = action->menu();
        if (!submenu)
            continue;
        // The mnemonic "&" is dropped before the slug is made, so "Open &Recent" becomes
        // "menu-open-recent".
        QString name = action->text().remove('&').toLower();
        name.replace(QRegularExpression("[^a-z0-9]+"), "-");
        // Emitted by hand before popping up, so any handler connected to aboutToShow runs before
        // the submenu is captured.
        emit submenu->aboutToShow();
        // Placed just right of the root menu, as a cascading submenu would open.
        submenu->popup(QPoint(40 + menu.width(), 40));
        QApplication::processEvents();
        look("menu-" + name, *submenu);
        submenu->hide();
    }
    menu.hide();

    // While a large library loads at start-up.
    TrayMenuSource loading {*entries, history, urls, categories, recent, file, clipboard};
    // Same sources as above with only the loading flag set, so any change in the Edit submenu
    // comes from that flag alone.
    loading.loading = true;
    QMenu early;
    renderer.Render(early, BuildTrayMenu(loading));
    early.popup(QPoint(40, 40));
    QApplication::processEvents();
    for (QAction *action : early.actions()) {
        // Compared with the raw action text, mnemonic included, so only an action titled exactly
        // "&Edit" is captured.
        if (action->menu() && action->text() == "&Edit") {
            action->menu()->popup(QPoint(40 + early.width(), 40));
            QApplication::processEvents();
            look("menu-edit-loading", *action->menu());
            action->menu()->hide();
        }
    }
    early.hide();
}

} // namespace

void SetHelpIndex(const QString &path) {
    g_helpIndex = path;
}

void ForEachWindow(const std::function<void(const QString &name, QWidget &window)> &look) {
    // Shared by every model that needs a Desktop; no answers are lined up, so a dialog that asked
    // it a question or a prompt here would get a logic_error from it.
    FakeDesktop desktop;
    menus(look);
    {
        TfrmAsk dialog("Are you sure you wish to clear the History List?");
        present(look, "question", dialog);
    }
    {
        ChoiceBox dialog("fernNest",
                         "clips.fernNest\nAnother program changed the library on disk. fernNest "
                         "has changes of its own that are not saved yet.\nReload it from disk "
                         "(fernNest's unsaved changes are dropped), keep fernNest's library (the "
                         "version on disk is kept beside it), or merge both by entry?",
                         {"&Reload", "&Keep Mine", "&Merge"});
        present(look, "changed-on-disk", dialog);
    }
    {
        TfrmDLGWarning dialog("fernNest", "clips.fernNest\nThat file doesn't exist!");
        present(look, "warning", dialog);
    }
    {
        TfrmDLGInput dialog("fernNest - Import Item", "Entry Title:", "notes.txt");
        present(look, "input", dialog);
    }
    {
        StringList categories {"Work", "Home", "Snippets"};
        EntryEditor editor(desktop, categories, "");
        editor.title = "Meeting notes";
        editor.text = "Agenda:\n1. Release\n2. Holidays\n";
        editor.SetTags("work, notes");
        editor.SelectCategoryNamed("Work");
        TfrmDLGEntry dialog(editor);
        present(look, "entry-editor", dialog);
    }
    {
        ListManager manager(desktop, "fernNest :: Keyword Manager",
                            {"invoice", "password reset", "order number"});
        TfrmDLGListManager dialog(manager);
        present(look, "list-manager", dialog);
    }
    {
        Viewer viewer(desktop, "Kind regards,\nAlex Fern\n");
        TfrmDLGView dialog(viewer);
        present(look, "viewer", dialog);
    }
    {
        SearchQuery query {"invoice", false, true, true, true};
        TfrmDLGDoSearch dialog(query);
        present(look, "search", dialog);
    }
    {
        std::vector<SearchResults::Row> rows;
        // Twelve rows for slots 0 to 11, titled "Invoice 2020" to "Invoice 2031", with the odd
        // slots in "Work", matching the "[12]" in the caption.
        for (int slot = 0; slot < 12; ++slot)
            rows.push_back({slot, std::to_string(slot), "Invoice " + std::to_string(2020 + slot),
                            slot % 2 ? "Work" : "", "invoice, billing"});
        SearchResults results("fernNest :: [12] Search Results", std::move(rows), {}, {});
        TfrmDLGSearchResults dialog(results);
        present(look, "search-results", dialog);
    }
    {
        AppSettings settings;
        settings.LastDir = "/home/alex/Documents/";
        settings.LastFile = "/home/alex/clips.fernNest";
        SettingsEditor editor(desktop, settings, {"Work", "Home"},
                              {"/home/alex/clips.fernNest", "/home/alex/team.fernNest"},
                              {{}, {}, {}, {}});
        TfrmDLGSettings dialog(editor);
        presentPages(look, "settings", dialog);
    }
    {
        IniStore store = IniStore::FromBytes(sampleLibrary());
        // The editor reaches the store only through this callback, which runs each step on the
        // store parsed from sampleLibrary.
        MojoTagEditor editor(desktop, [&store](FunctionRef<void(IniStore &)> step) { step(store); },
                             225);
        // FormCreate runs on the model before the dialog is built on it.
        editor.FormCreate();
        TfrmDLGMojo dialog(editor);
        auto *tags = dialog.findChild<QListWidget *>("lbTags");
        tags->setCurrentRow(0);
        // setCurrentRow does not emit itemClicked, so the click is emitted by hand, and the dialog
        // responds to the first tag being clicked before it is captured.
        emit tags->itemClicked(tags->item(0));
        present(look, "mojo-editor", dialog);
    }
    {
        HistoryRing history;
        history.Record("https://example.org/invoices/2031", "16/12/2026 09:12:01");
        history.Record("Invoice 2031 is attached.\nKind regards, Alex", "16/12/2026 09:13:40");
        history.Record("git push origin main", "16/12/2026 09:14:02");
        auto entries = std::make_unique<EntryTable>();
        const char *titles[] = {"Invoice template", "Invoice reminder", "Meeting notes",
                                "Signature"};
        const char *texts[] = {"Dear customer,\nplease find invoice #number# attached.",
                               "A friendly reminder about invoice #number#.",
                               "Agenda: invoices, holidays", "Kind regards,\nAlex Fern"};
        // Entries 0 and 1 go to "Work"; each has its own GUID {P0} to {P3}.
        for (int i = 0; i < 4; ++i)
            entries->Edit(i).Fill(titles[i], 1, LineList::FromText(texts[i]).View(),
                                  i < 2 ? "Work" : "", "", "{P" + std::to_string(i) + "}");
        // The picker's text callback returns the entry's joined clip text for a slot.
        Picker picker(history, *entries, {[&](int slot) {
                                              return std::string(entries->Edit(slot).Clip().Joined());
                                          },
                                          {}});
        TfrmPicker window(picker);
        // Captured with "invoice" typed in the search box, which three of the four entries hold in
        // their title or text.
        window.findChild<QLineEdit *>("edtSearch")->setText("invoice");
        present(look, "picker", window);
    }
    {
        AutoChangeManager manager(desktop, {"teh|the|||", "recieve|receive|||", "adn|and|||"});
        TfrmDLGAutoChange dialog(manager);
        present(look, "auto-change", dialog);
    }
    {
        About about(desktop, {"", "", ""}, {});
        TfrmDLGAbout dialog(about);
        presentPages(look, "about", dialog);
    }
    if (!g_helpIndex.isEmpty()) {
        HelpViewer viewer("fernNest :: Help", g_helpIndex.toStdString(), {});
        TfrmDLGHTMLViewer dialog(viewer);
        // Resized before showing, so the first layout already happens at 900 by 640.
        dialog.resize(900, 640);
        present(look, "help", dialog);
    }
}

} // namespace fern::test
