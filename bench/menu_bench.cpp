// Opening the tray menu with libraries of 1,000, 10,000 and 100,000 entries: the
// top level as the icon opens it, and the entry submenus as they are opened, with
// the entries inside category submenus or all at the top. Runs offscreen.

#include "app/tfrm_main.h"
#include "bench_support.h"
#include "library_generator.h"
#include "ratio_reporter.h"
#include "shell/menu_renderer.h"
#include "shell/qt_clipboard.h"
#include "shell/qt_desktop.h"
#include "shell/x11_paster.h"
#include "tray/entry_rows.h"
#include "util/system.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <memory>

using namespace fern;
using namespace fern::bench;

namespace {

struct Program {
    explicit Program(int entries, bool categories) {
        WriteConfiguration(categories ? "[Categories]\r\nCount=2\r\n1=Work\r\n2=Home\r\n" : "");
        main.FormCreate({LibraryFile(entries)});
    }
    QSystemTrayIcon tray;
    QtClipboard clipboard;
    NoPaster paster;
    QtDesktop desktop {tray, clipboard, paster};
    TfrmMain main {desktop, DateTimeFormats("en_GB")};
    std::unique_ptr<MenuRenderer> renderer = makeRenderer();
    // A renderer of its own keeps no submenu of an earlier opening.
    std::unique_ptr<MenuRenderer> makeRenderer() {
        return std::make_unique<MenuRenderer>(
            [this](EntrySubmenu which) { return main.FillEntrySubmenu(which); },
            [](const MenuItem &) {});
    }
    QMenu popMain;
};

// Shows a menu and lets it lay itself out and paint, then closes it.
void showOnce(QMenu &menu) {
    menu.popup(QPoint(10, 10));
    QCoreApplication::processEvents();
    menu.hide();
    QCoreApplication::processEvents();
}

QMenu *submenuNamed(QMenu &menu, const QString &caption) {
    for (QAction *action : menu.actions()) {
        if (action->text() == caption)
            return action->menu();
    }
    return nullptr;
}

void Menu_TopLevel(benchmark::State &state) {
    Program program(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        program.renderer->Render(program.popMain, program.main.popMainPopup());
        showOnce(program.popMain);
    }
}

// Opens an entry submenu; with categories, then also the larger category inside.
// An opening is the first one (nothing kept of an earlier one) unless `again`.
void openEntrySubmenu(benchmark::State &state, const QString &caption, bool categories,
                      bool again = false) {
    Program program(static_cast<int>(state.range(0)), categories);
    for (auto _ : state) {
        state.PauseTiming();
        if (!again)
            program.renderer = program.makeRenderer();
        program.renderer->Render(program.popMain, program.main.popMainPopup());
        QMenu *submenu = submenuNamed(program.popMain, caption);
        state.ResumeTiming();
        emit submenu->aboutToShow();
        showOnce(*submenu);
        if (categories) {
            QMenu *home = submenuNamed(*submenu, "Home");
            emit home->aboutToShow();
            showOnce(*home);
        }
    }
}

void Menu_EditByCategory(benchmark::State &state) {
    openEntrySubmenu(state, "&Edit", true);
}
void Menu_EditFlat(benchmark::State &state) {
    openEntrySubmenu(state, "&Edit", false);
}
void Menu_EditFlatAgain(benchmark::State &state) {
    openEntrySubmenu(state, "&Edit", false, true);
}
void Menu_ExecuteFlat(benchmark::State &state) {
    openEntrySubmenu(state, "Exec&ute", false);
}
// What the first opening after a change of the table adds to the above: the
// rows every entry submenu is made from, taken afresh.
void Menu_EntryRows(benchmark::State &state) {
    Program program(static_cast<int>(state.range(0)), true);
    for (auto _ : state)
        benchmark::DoNotOptimize(EntryRows::Of(program.main.Entries(), program.main.Lists().Categories));
}

int measureMemory(int entries) {
    struct stat info { };
    ::stat(LibraryFile(entries).c_str(), &info);
    const double file = static_cast<double>(info.st_size);
    Program program(entries, false);
    const size_t loaded = ResidentBytes();
    program.renderer->Render(program.popMain, program.main.popMainPopup());
    QMenu *edit = submenuNamed(program.popMain, "&Edit");
    emit edit->aboutToShow();
    showOnce(*edit);
    const size_t open = ResidentBytes();
    std::printf("%-7d entries, file %5.1f MB: loaded %6.1f MB (%.2f x), menu open %6.1f MB "
                "(%.2f x), peak %6.1f MB (%.2f x)\n",
                entries, file / 1e6, loaded / 1e6, loaded / file, open / 1e6, open / file,
                PeakResidentBytes() / 1e6, PeakResidentBytes() / file);
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    PrepareWindowBenchmark();
    QApplication application(argc, argv);
    if (const auto entries = MemoryMeasureRequest(argc, argv))
        return measureMemory(*entries);

    RegisterForEverySize({{"Menu_TopLevel", Menu_TopLevel},
                          {"Menu_EditByCategory", Menu_EditByCategory},
                          {"Menu_EditFlat", Menu_EditFlat},
                          {"Menu_EditFlatAgain", Menu_EditFlatAgain},
                          {"Menu_ExecuteFlat", Menu_ExecuteFlat},
                          {"Menu_EntryRows", Menu_EntryRows}});
    RatioReporter reporter;
    const int status = RunWithReporter(argc, argv, reporter);
    for (const char *name :
         {"Menu_TopLevel", "Menu_EditByCategory", "Menu_EditFlat", "Menu_EditFlatAgain",
          "Menu_ExecuteFlat", "Menu_EntryRows"}) {
        if (const auto milliseconds = reporter.Milliseconds(std::string(name) + "/100000"))
            std::printf("%-22s with 100,000 entries: %8.1f ms (budget: top level 50 ms, a "
                        "submenu 500 ms, the menu 300 ms)\n",
                        name, *milliseconds);
    }

    std::printf("\nMemory with the library loaded and the Edit submenu open:\n");
    MeasureMemoryInFreshProcesses(argv[0]);
    return status;
}
