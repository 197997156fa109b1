// Loading and saving whole libraries through the main object, against QSettings
// loading the same file and reading every listed entry's title; and the peak
// memory of a load, measured in a fresh process.

#include "app/tfrm_main.h"
#include "bench_support.h"
#include "dialogs/entry_editor.h"
#include "fake_desktop.h"
#include "library/entry_table.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "library/library_file.h"
#include "library/library_merge.h"
#include "library_generator.h"
#include "ratio_reporter.h"
#include "util/atomic_file.h"
#include "util/system.h"

#include <QSettings>
#include <QString>

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

using namespace fern;
using namespace fern::bench;

namespace {

struct Program {
    test::FakeDesktop desktop;
    TfrmMain main {desktop, DateTimeFormats("en_GB")};
};

std::unique_ptr<Program> loadedProgram(const std::string &path) {
    auto program = std::make_unique<Program>();
    program->main.FormCreate({path});
    return program;
}

void Library_Load(benchmark::State &state) {
    const std::string path = LibraryFile(static_cast<int>(state.range(0)));
    auto program = loadedProgram(path);
    for (auto _ : state)
        program->main.LoadLibraryFile(path);
}

void Library_LoadOlderLayout(benchmark::State &state) {
    const std::string path = OlderLibraryFile(static_cast<int>(state.range(0)));
    auto program = loadedProgram(path);
    for (auto _ : state)
        program->main.LoadLibraryFile(path);
}

void QSettings_LoadTitles(benchmark::State &state) {
    const QString path = QString::fromStdString(LibraryFile(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        QSettings settings(path, QSettings::IniFormat);
        const int count = settings.value("Contents/Count", -1).toInt();
        qsizetype characters = 0;
        for (int i = 1; i <= count; ++i) {
            const QString guid = settings.value("Contents/" + QString::number(i)).toString();
            characters += settings.value(guid + "/Title").toString().size();
        }
        benchmark::DoNotOptimize(characters);
    }
}

// Every iteration writes a new file.
void Library_Save(benchmark::State &state) {
    const std::string path = LibraryFile(static_cast<int>(state.range(0)));
    auto program = loadedProgram(path);
    const std::string target = GetTempDir() + "fernnest-bench-save.fernNest";
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(target.c_str());
        state.ResumeTiming();
        program->main.SaveLibraryFile(target);
    }
    std::remove(target.c_str());
}

// Saving a library that has not changed reads the file and writes nothing.
void Library_SaveUnchanged(benchmark::State &state) {
    const std::string path = LibraryFile(static_cast<int>(state.range(0)));
    auto program = loadedProgram(path);
    const std::string target = GetTempDir() + "fernnest-bench-unchanged.fernNest";
    program->main.SaveLibraryFile(target);
    struct stat before { };
    ::stat(target.c_str(), &before);
    for (auto _ : state)
        program->main.SaveLibraryFile(target);
    struct stat after { };
    ::stat(target.c_str(), &after);
    if (before.st_ino != after.st_ino)
        state.SkipWithError("the unchanged library was rewritten");
    std::remove(target.c_str());
}

// The merge of a library with another machine's version at the same size: 1,000
// entries changed on the other side, 1,000 others here, ten of them on both.
void Library_MergeChanged(benchmark::State &state) {
    const std::string path = LibraryFile(static_cast<int>(state.range(0)));
    const IniStore store(path);
    auto base = std::make_unique<EntryTable>();
    ReadLibraryFile(store, *base);
    const MergeLists lists = MergeLists::Read(store);
    const MergeBase known = MergeBase::Of(*base, lists);
    auto theirs = std::make_unique<EntryTable>();
    auto mine = std::make_unique<EntryTable>();
    ReadLibraryFile(store, *theirs);
    ReadLibraryFile(store, *mine);
    const int count = base->CountInUse();
    for (int i = 0; i < 1000 && i < count; ++i) {
        theirs->Edit(i * (count / 1000)).SetTitle("theirs " + std::to_string(i));
        mine->Edit((i * (count / 1000) + (i < 10 ? 0 : 1)) % count).SetTitle("mine " + std::to_string(i));
    }
    for (auto _ : state) {
        const MergeResult merged = MergeLibraries(known, {*theirs, lists}, {*mine, lists}, " (c)");
        benchmark::DoNotOptimize(merged.conflicts);
    }
    state.counters["base_bytes"] = static_cast<double>(known.MemoryBytes());
}

// A whole merge as the user meets it, on the user-interface thread: the file on
// disk has 1,000 entries changed by another machine, this program 1,000 others
// not yet saved (AutoSave off), and Save merges, writes and takes the result in.
void Library_SaveMergingChangesFromDisk(benchmark::State &state) {
    const std::string original = LibraryFile(static_cast<int>(state.range(0)));
    const std::string target = GetTempDir() + "fernnest-bench-merge.fernNest";
    WriteConfiguration("[Options]\r\nAutoSave=0\r\nNotify=0\r\nShowNotifiers=0\r\n");
    std::string theirs;
    StringList guids;
    {
        IniStore store(original);
        ReadCountedList(store, "Contents", guids, "");
        const size_t step = std::max<size_t>(1, guids.size() / 1000);
        for (size_t i = 0; i < guids.size(); i += step)
            store.WriteString(guids[i], "Title", "changed there " + std::to_string(i));
        theirs = store.ToBytes();
        store.ClearChanged();
    }
    auto program = std::make_unique<Program>();
    for (auto _ : state) {
        state.PauseTiming();
        AtomicFile::Copy(original, target);
        program->main.LoadLibraryFile(target);
        AtomicFile::WriteAll(target, theirs);
        const size_t step = std::max<size_t>(1, guids.size() / 1000);
        for (size_t i = step / 2; i < guids.size(); i += step)
            program->main.HandleRequest({"--set", guids[i], "--input", "changed here"});
        state.ResumeTiming();
        program->main.SaveLibraryFile(target);
    }
    std::remove(target.c_str());
}

// The user-interface thread's share of taking in a library that another machine
// changed while nothing here was unsaved: the parse runs on a worker first (not
// timed), then the tick swaps the table in.
void Library_ReloadTakeIn(benchmark::State &state) {
    const std::string original = LibraryFile(static_cast<int>(state.range(0)));
    const std::string target = GetTempDir() + "fernnest-bench-reload.fernNest";
    WriteConfiguration("[Options]\r\nAutoSave=1\r\nNotify=0\r\nShowNotifiers=0\r\n");
    AtomicFile::Copy(original, target);
    auto program = std::make_unique<Program>();
    program->main.LoadLibraryFile(target);
    for (auto _ : state) {
        state.PauseTiming();
        AtomicFile::Copy(original, target); // a new version, as a sync engine renames it in
        program->main.LibraryFileChanged();
        // The worker's parse is not the user-interface thread's time.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        state.ResumeTiming();
        program->main.tmrClipTimer();
    }
    if (program->main.HasPendingWork())
        state.SkipWithError("the reload was not taken in");
    std::remove(target.c_str());
}

// Runs in a child process: resident memory along what a user does first with a
// large library: the load, the first clipboard change with auto change and Mojo
// expansion on, four openings of the menu with every entry submenu, a change of
// one entry and its save, a delete and its save.
int measureMemory(int entries) {
    const std::string path = LibraryFile(entries);
    struct stat info { };
    ::stat(path.c_str(), &info);
    const double file = static_cast<double>(info.st_size);
    WriteConfiguration("[Options]\r\nAutoChange=1\r\nAutoChangeMacro=1\r\nAutoSave=1\r\n"
                       "Catcher=0\r\nNotify=0\r\nShowNotifiers=0\r\n");
    const std::string copy = GetTempDir() + "fernnest-bench-memory.fernNest";
    AtomicFile::Copy(path, copy);
    auto program = std::make_unique<Program>();
    program->main.FormCreate({});
    const size_t before = ResidentBytes();
    std::printf("%-7d entries, file %6.1f MB, before load %6.1f MB; peak after:", entries,
                file / 1e6, before / 1e6);
    auto report = [&](const char *stage) {
        std::printf(" %s %.1f MB (%.2f x),", stage, PeakResidentBytes() / 1e6,
                    PeakResidentBytes() / file);
    };
    program->main.LoadLibraryFile(copy);
    report("load");
    program->desktop.clipboard = "teh first #date# change";
    program->main.tmrClipTimer();
    report("first change");
    for (int opening = 0; opening < 4; ++opening) {
        const MenuItem menu = program->main.popMainPopup();
        for (const EntrySubmenu which :
             {EntrySubmenu::Edit, EntrySubmenu::Delete, EntrySubmenu::CopyTo,
              EntrySubmenu::ExportTo, EntrySubmenu::Execute})
            benchmark::DoNotOptimize(program->main.FillEntrySubmenu(which).size());
    }
    report("4 menus");
    ReturnFreeMemory();
    std::printf(" (resident %.1f MB),", ResidentBytes() / 1e6);
    program->desktop.Users<EntryEditor>().push_back([](EntryEditor &editor) {
        editor.title = "changed";
        return int(mrOK);
    });
    program->main.Run(MenuCommand::EditItem, 0);
    program->main.SaveLibraryAtClose();
    report("edit and save");
    program->desktop.answers = {mrYes};
    program->main.Run(MenuCommand::DeleteItem, 1);
    program->main.SaveLibraryAtClose();
    report("delete and save");
    // What the shell does once the program is quiet.
    ReturnFreeMemory();
    std::printf(" now %.1f MB (%.2f x)\n", ResidentBytes() / 1e6, ResidentBytes() / file);
    std::remove(copy.c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    UsePrivateConfigFolder();
    if (const auto entries = MemoryMeasureRequest(argc, argv))
        return measureMemory(*entries);

    RegisterForEverySize({{"Library_Load", Library_Load},
                          {"QSettings_LoadTitles", QSettings_LoadTitles},
                          {"Library_LoadOlderLayout", Library_LoadOlderLayout},
                          {"Library_Save", Library_Save},
                          {"Library_SaveUnchanged", Library_SaveUnchanged},
                          {"Library_MergeChanged", Library_MergeChanged},
                          {"Library_SaveMergingChangesFromDisk", Library_SaveMergingChangesFromDisk}});
    // Its timed part is a few milliseconds and each round waits 1.5 s untimed: a
    // count of rounds, or the minimum time would take hundreds of them.
    for (const int64_t n : kSizes) {
        benchmark::RegisterBenchmark("Library_ReloadTakeIn", Library_ReloadTakeIn)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(5);
    }
    RatioReporter reporter;
    const int status = RunWithReporter(argc, argv, reporter);
    for (const int64_t n : kSizes) {
        const std::string size = "/" + std::to_string(n);
        reporter.PrintRatio("LoadLibraryFile vs QSettings + titles, " + std::to_string(n),
                            "Library_Load" + size, "QSettings_LoadTitles" + size, 0.1);
    }
    for (const char *name :
         {"Library_Load", "Library_LoadOlderLayout", "Library_Save", "Library_SaveUnchanged"}) {
        reporter.PrintRatio(std::string(name) + " growth 10,000 -> 100,000",
                            std::string(name) + "/100000", std::string(name) + "/10000", 12.0);
    }
    std::printf("\nMemory of the whole core (fresh process each):\n");
    MeasureMemoryInFreshProcesses(argv[0]);
    return status;
}
