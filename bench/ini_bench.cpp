// The INI store against the INI readers a user would otherwise pick, on
// library-shaped files of 1,000, 10,000 and 100,000 entries.

#include "bench_support.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "library_generator.h"
#include "ratio_reporter.h"
#include "util/atomic_file.h"
#include "util/system.h"

#include <QSettings>
#include <QString>

// Debian builds SimpleIni with its ICU converter.
#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

using namespace fern;
using namespace fern::bench;

namespace {

// Building the store from a path is the read and parse; passing Changed() to DoNotOptimize keeps
// the construction from being dropped.
void IniStore_Open(benchmark::State &state) {
    const std::string path = LibraryFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        IniStore store(path);
        benchmark::DoNotOptimize(store.Changed());
    }
}

void SimpleIni_Load(benchmark::State &state) {
    const std::string path = LibraryFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // SimpleIni's flags here: UTF-8 on, multiple keys per name off, multi-line values off.
        CSimpleIniA ini(true, false, false);
        // A negative result is a SimpleIni error code; the error is recorded and the loop keeps
        // going.
        if (ini.LoadFile(path.c_str()) < 0)
            state.SkipWithError("SimpleIni could not load the file");
        benchmark::DoNotOptimize(ini.GetSectionSize("Contents"));
    }
}

void QSettings_Load(benchmark::State &state) {
    const QString path = QString::fromStdString(LibraryFile(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        QSettings settings(path, QSettings::IniFormat);
        // QSettings may defer reading the file, so the group list is requested to make the load
        // count.
        benchmark::DoNotOptimize(settings.childGroups().size()); // forces the parse
    }
}

// The store is opened once, outside the timing, so only the list read is measured.
void IniStore_ReadContents(benchmark::State &state) {
    const IniStore store(LibraryFile(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        StringList list;
        ReadCountedList(store, "Contents", list, "");
        benchmark::DoNotOptimize(list.data());
    }
}

void IniStore_WriteContents(benchmark::State &state) {
    IniStore store(LibraryFile(static_cast<int>(state.range(0))));
    StringList list;
    ReadCountedList(store, "Contents", list, "");
    for (auto _ : state) {
        // The order flips on every round, so each write differs from what the store holds, e.g.
        // A,B,C becomes C,B,A.
        std::reverse(list.begin(), list.end()); // a real change every time
        WriteCountedList(store, "Contents", list);
    }
    // The timed writes have left the store changed; ClearChanged resets that flag once the loop is
    // done.
    store.ClearChanged();
}

// The same list is written back each round, so this measures the case where nothing differs.
void IniStore_WriteContentsUnchanged(benchmark::State &state) {
    IniStore store(LibraryFile(static_cast<int>(state.range(0))));
    StringList list;
    ReadCountedList(store, "Contents", list, "");
    for (auto _ : state)
        WriteCountedList(store, "Contents", list);
}

void IniStore_Flush(benchmark::State &state) {
    const int entries = static_cast<int>(state.range(0));
    const std::string target
        = GetTempDir() + "fernnest-bench-flush-" + std::to_string(entries) + ".fernNest";
    // A file of its own per size, so the shared generated library is not rewritten by the flushes.
    AtomicFile::WriteAll(target, LibraryText(entries));
    IniStore store(target);
    int round = 0;
    for (auto _ : state) {
        // The counter gives a new value each round, so every Flush has a change to write.
        store.WriteString("Contents", "Bench", std::to_string(round++));
        store.Flush(); // the whole file, through a temporary file, synced and renamed
    }
    std::remove(target.c_str());
}

} // namespace

int main(int argc, char **argv) {
    // Each name is registered once per size, giving runs such as "IniStore_Open/10000".
    RegisterForEverySize({{"IniStore_Open", IniStore_Open},
                          {"SimpleIni_Load", SimpleIni_Load},
                          {"QSettings_Load", QSettings_Load},
                          {"IniStore_ReadContents", IniStore_ReadContents},
                          {"IniStore_WriteContents", IniStore_WriteContents},
                          {"IniStore_WriteContentsUnchanged", IniStore_WriteContentsUnchanged},
                          {"IniStore_Flush", IniStore_Flush}});
    RatioReporter reporter;
    const int status = RunWithReporter(argc, argv, reporter);
    for (const int64_t n : kSizes) {
        const std::string size = "/" + std::to_string(n);
        // Both names carry the same size suffix, so each line compares the two readers on the same
        // file.
        reporter.PrintRatio("open+parse vs SimpleIni load, " + std::to_string(n) + " entries",
                            "IniStore_Open" + size, "SimpleIni_Load" + size, 0.25);
        reporter.PrintRatio("open+parse vs QSettings load, " + std::to_string(n) + " entries",
                            "IniStore_Open" + size, "QSettings_Load" + size, 0.25);
    }
    for (const char *name : {"IniStore_Open", "IniStore_ReadContents", "IniStore_WriteContents",
                             "IniStore_WriteContentsUnchanged", "IniStore_Flush"}) {
        // The numerator is the run on ten times as many entries; 12.0 is just above the 10 that
        // linear growth would give.
        reporter.PrintRatio(std::string(name) + " growth 10,000 -> 100,000",
                            std::string(name) + "/100000", std::string(name) + "/10000", 12.0);
    }
    // The result is that of the benchmark run; the ratio lines printed above do not change it.
    return status;
}
