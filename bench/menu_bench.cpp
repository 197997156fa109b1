// Opening the tray menu with libraries of 1,000, 10,000 and 100,000 entries: the
// top level as the icon opens it, and the entry submenus as they are opened, with
// the entries inside category submenus or all at the top. Runs offscreen.

#include "app/tfrm_main.h"
#include "library_generator.h"
#include "ratio_reporter.h"
#include "shell/menu_renderer.h"
#include "shell/qt_desktop.h"
#include "util/system.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

using namespace fern;
using namespace fern::bench;

namespace {

const std::vector<int64_t> kSizes = {1000, 10000, 100000};

struct Program {
    explicit Program(int entries, bool categories) {
        main.FormCreate({LibraryFile(entries)});
        if (categories)
            main.Lists().Categories = {"Work", "Home"};
    }
    QSystemTrayIcon tray;
    QtDesktop desktop {tray};
    TfrmMain main {desktop, DateTimeFormats("en_GB")};
    MenuRenderer renderer {
        desktop, [this](EntrySubmenu which) { return main.FillEntrySubmenu(which); },
        [](const MenuItem &) {}};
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
        program.renderer.Render(program.popMain, program.main.popMainPopup());
        showOnce(program.popMain);
    }
}

// Opens an entry submenu; with categories, then also the larger category inside.
void openEntrySubmenu(benchmark::State &state, const QString &caption, bool categories) {
    Program program(static_cast<int>(state.range(0)), categories);
    for (auto _ : state) {
        state.PauseTiming();
        program.renderer.Render(program.popMain, program.main.popMainPopup());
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
void Menu_ExecuteFlat(benchmark::State &state) {
    openEntrySubmenu(state, "Exec&ute", false);
}

int measureMemory(int entries) {
    struct stat info {};
    ::stat(LibraryFile(entries).c_str(), &info);
    const double file = static_cast<double>(info.st_size);
    Program program(entries, false);
    const size_t loaded = ResidentBytes();
    program.renderer.Render(program.popMain, program.main.popMainPopup());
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string home = GetTempDir() + "fernnest-bench-home";
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    QApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--measure-memory") == 0)
        return measureMemory(std::atoi(argv[2]));

    for (const int64_t n : kSizes) {
        const auto ms = benchmark::kMillisecond;
        benchmark::RegisterBenchmark("Menu_TopLevel", Menu_TopLevel)->Arg(n)->Unit(ms)->UseRealTime();
        benchmark::RegisterBenchmark("Menu_EditByCategory", Menu_EditByCategory)->Arg(n)->Unit(ms)->UseRealTime();
        benchmark::RegisterBenchmark("Menu_EditFlat", Menu_EditFlat)->Arg(n)->Unit(ms)->UseRealTime();
        benchmark::RegisterBenchmark("Menu_ExecuteFlat", Menu_ExecuteFlat)->Arg(n)->Unit(ms)->UseRealTime();
    }
    RatioReporter reporter;
    const int status = RunWithReporter(argc, argv, reporter);
    for (const char *name : {"Menu_TopLevel", "Menu_EditByCategory", "Menu_EditFlat",
                             "Menu_ExecuteFlat"}) {
        if (const auto milliseconds = reporter.Milliseconds(std::string(name) + "/100000"))
            std::printf("%-22s with 100,000 entries: %8.1f ms (budget: top level 50 ms, a "
                        "submenu 500 ms, the menu 300 ms)\n",
                        name, *milliseconds);
    }

    // The whole program's memory, in a fresh process each (a process that has
    // loaded and freed libraries keeps the memory its allocator holds).
    std::printf("\nMemory with the library loaded and the Edit submenu open:\n");
    for (const int64_t n : kSizes) {
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            const std::string count = std::to_string(n);
            ::execl(argv[0], argv[0], "--measure-memory", count.c_str(), static_cast<char *>(nullptr));
            ::_exit(127);
        }
        int childStatus = 0;
        ::waitpid(child, &childStatus, 0);
    }
    return status;
}
