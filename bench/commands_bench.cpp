// The entry commands' own work in a library of 100,000 slots, the dialogs
// answered at once by a scripted desktop: each command with auto-save off, and
// the auto-save step that follows a change of one entry.

#include "app/tfrm_main.h"
#include "bench_support.h"
#include "dialogs/entry_editor.h"
#include "dialogs/viewer.h"
#include "fake_desktop.h"
#include "library/entry_table.h"
#include "library_generator.h"
#include "util/system.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

using namespace fern;
using namespace fern::bench;

namespace {

// One slot short of full, so the Add commands find the last slot free.
constexpr int kEntries = EntryTable::kSlotCount - 1;

struct Program {
    explicit Program(bool autoSave) {
        WriteConfiguration(std::string("[Options]\r\nNotify=0\r\nShowNotifiers=0\r\nAutoSave=")
                           + (autoSave ? "1" : "0") + "\r\n");
        library = GetTempDir() + "fernnest-bench-commands.fernNest";
        std::remove(library.c_str());
        main.FormCreate({LibraryFile(kEntries)});
        // Saved under a name of its own, so the shared generated file stays as it is.
        main.SaveLibraryFile(library);
        desktop.clipboard = "a text on the clipboard\nwith two lines";
        main.tmrClipTimer();
    }
    ~Program() { std::remove(library.c_str()); }
    void okEditor(const char *title) {
        desktop.Users<EntryEditor>().push_back([title](EntryEditor &editor) {
            editor.title = title;
            return int(mrOK);
        });
    }
    int lastSlot() const { return EntryTable::kSlotCount - 1; }
    // Edit of one entry with a new title each time, so every save has a change.
    void editOne() {
        desktop.Users<EntryEditor>().push_back([this](EntryEditor &editor) {
            editor.title = "edited " + std::to_string(++edits);
            return int(mrOK);
        });
        main.Run(MenuCommand::EditItem, 500);
    }
    int edits = 0;

    test::FakeDesktop desktop;
    TfrmMain main {desktop, DateTimeFormats("en_GB")};
    std::string library;
};

void Command_AddFromCurrentThenDelete(benchmark::State &state) {
    Program program(false);
    for (auto _ : state) {
        program.okEditor("added");
        program.main.Run(MenuCommand::ContentsAddCurrent);
        program.desktop.answers = {mrYes};
        program.main.Run(MenuCommand::DeleteItem, program.lastSlot());
    }
}

void Command_Edit(benchmark::State &state) {
    Program program(false);
    for (auto _ : state) {
        program.okEditor("edited");
        program.main.Run(MenuCommand::EditItem, 500);
    }
}

void Command_CopyTo(benchmark::State &state) {
    Program program(false);
    for (auto _ : state)
        program.main.Run(MenuCommand::CopyToItem, 50000);
}

void Command_HistoryItem(benchmark::State &state) {
    Program program(false);
    for (auto _ : state) {
        program.desktop.answers = {mrYes};
        program.main.Run(MenuCommand::HistoryItem, 0);
    }
}

void Command_Viewer(benchmark::State &state) {
    Program program(false);
    for (auto _ : state) {
        program.desktop.Users<Viewer>().push_back([](Viewer &) { return int(mrCancel); });
        program.main.Run(MenuCommand::ToolsViewer);
    }
}

// What the user waits for after OK in the editor: the change and the start of
// its save; the write itself goes on on its own thread.
void AutoSave_AfterEditOfOneEntry(benchmark::State &state) {
    Program program(true);
    for (auto _ : state) {
        program.editOne();
        state.PauseTiming();
        program.main.SaveLibraryAtClose(); // the write ends before the next change
        state.ResumeTiming();
    }
}

// What the user waits for after Yes to a delete, auto-save on: the delete and the
// start of its save (the budget is a frame, 16 ms, so the menu opens at once).
void AutoSave_AfterDeleteOfOneEntry(benchmark::State &state) {
    Program program(true);
    for (auto _ : state) {
        state.PauseTiming();
        program.okEditor("to be deleted");
        program.main.Run(MenuCommand::ContentsAddCurrent);
        program.main.SaveLibraryAtClose();
        program.desktop.answers = {mrYes};
        state.ResumeTiming();
        program.main.Run(MenuCommand::DeleteItem, program.lastSlot());
        state.PauseTiming();
        program.main.SaveLibraryAtClose();
        state.ResumeTiming();
    }
}

// CPU time of the whole process, every thread's, in milliseconds.
double ProcessCpuMilliseconds() {
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The whole write after that change, as Exit waits for it; cpu_ms counts the
// saving thread's work too.
void AutoSave_WriteAfterEditOfOneEntry(benchmark::State &state) {
    Program program(true);
    double cpu = 0;
    for (auto _ : state) {
        const double before = ProcessCpuMilliseconds();
        program.editOne();
        program.main.SaveLibraryAtClose();
        cpu += ProcessCpuMilliseconds() - before;
    }
    state.counters["cpu_ms"] = cpu / double(state.iterations());
}

// The same for a change of the list of entries: an add by a script, then its
// delete, each saved; cpu_ms is per save.
void AutoSave_WriteAfterAddOrDeleteOfOneEntry(benchmark::State &state) {
    Program program(true);
    double cpu = 0;
    for (auto _ : state) {
        const double before = ProcessCpuMilliseconds();
        program.main.HandleRequest({"--add", "added", "--input", "added text"});
        program.main.SaveLibraryAtClose();
        program.main.HandleRequest({"--delete", "added"});
        program.main.SaveLibraryAtClose();
        cpu += ProcessCpuMilliseconds() - before;
    }
    state.counters["cpu_ms"] = cpu / double(state.iterations()) / 2;
}

} // namespace

int main(int argc, char **argv) {
    UsePrivateConfigFolder();
    for (const auto &[name, function] :
         {std::pair {"Command_AddFromCurrentThenDelete", &Command_AddFromCurrentThenDelete},
          std::pair {"Command_Edit", &Command_Edit}, std::pair {"Command_CopyTo", &Command_CopyTo},
          std::pair {"Command_HistoryItem", &Command_HistoryItem},
          std::pair {"Command_Viewer", &Command_Viewer},
          std::pair {"AutoSave_AfterEditOfOneEntry", &AutoSave_AfterEditOfOneEntry},
          std::pair {"AutoSave_AfterDeleteOfOneEntry", &AutoSave_AfterDeleteOfOneEntry},
          std::pair {"AutoSave_WriteAfterEditOfOneEntry", &AutoSave_WriteAfterEditOfOneEntry},
          std::pair {"AutoSave_WriteAfterAddOrDeleteOfOneEntry",
                     &AutoSave_WriteAfterAddOrDeleteOfOneEntry}})
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
