// The picker over a library of 100,000 entries and a full history of 1,025 texts
// of 10 KB each: filtering per keystroke (a first letter that most rows hold, a
// word that none holds, a keystroke that narrows the last hits), opening its
// window, the memory that ten openings leave, and reading the kept history at
// start-up. Runs offscreen.

#include "app/tfrm_main.h"
#include "bench_support.h"
#include "dialogs/picker.h"
#include "fake_desktop.h"
#include "library_generator.h"
#include "monitor/history_file.h"
#include "ratio_reporter.h"
#include "shell/dialogs/picker_dialog.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace fern;
using namespace fern::bench;

namespace {

constexpr int kEntries = 100000;
constexpr size_t kHistoryTextBytes = 10 * 1024;

struct Program {
    Program() {
        main.FormCreate({LibraryFile(kEntries)});
        // Every history slot used, each text different and 10 KB long.
        for (int i = 0; i < HistoryRing::kSlotCount; ++i) {
            std::string text = "history text " + std::to_string(i) + "\n";
            while (text.size() < kHistoryTextBytes)
                text += "a line of copied text that goes on for a while " + std::to_string(i) + "\n";
            desktop.clipboard = text;
            main.tmrClipTimer();
        }
    }
    test::FakeDesktop desktop;
    TfrmMain main {desktop, DateTimeFormats("en_GB")};
};

Program &program() {
    static Program instance;
    return instance;
}

Picker makePicker() {
    return Picker(program().main.History(), program().main.Entries(), {});
}

// One keystroke from an empty field: the typed text against every row.
void Picker_FirstKeystroke(benchmark::State &state, const char *typed) {
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Picker picker = makePicker();
        state.ResumeTiming();
        picker.SetFilter(typed);
        rows = picker.Rows().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The next letter of a word: only the last hits are searched.
void Picker_NarrowingKeystroke(benchmark::State &state, const char *before, const char *after) {
    size_t rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Picker picker = makePicker();
        picker.SetFilter(before);
        state.ResumeTiming();
        picker.SetFilter(after);
        rows = picker.Rows().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}

// The window made, shown with every row and painted, then closed.
void Picker_OpenWindow(benchmark::State &state) {
    for (auto _ : state) {
        Picker picker = makePicker();
        TfrmPicker window(picker);
        window.show();
        QCoreApplication::processEvents();
        window.hide();
    }
}

// A keystroke in the window: the filter and the list's update.
void Picker_KeystrokeInWindow(benchmark::State &state) {
    Picker picker = makePicker();
    TfrmPicker window(picker);
    window.show();
    QCoreApplication::processEvents();
    auto *search = window.findChild<QLineEdit *>("edtSearch");
    for (auto _ : state) {
        search->setText("e");
        QCoreApplication::processEvents();
        state.PauseTiming();
        search->clear();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void History_Decode(benchmark::State &state) {
    const std::string bytes = EncodeHistory(program().main.History());
    for (auto _ : state)
        benchmark::DoNotOptimize(DecodeHistory(bytes));
    state.counters["MB"] = static_cast<double>(bytes.size()) / 1e6;
}

void History_Encode(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeHistory(program().main.History()));
}

// What ten openings of the window leave behind, in resident memory.
void reportMemoryOfTenOpenings() {
    Picker warm = makePicker();
    { TfrmPicker window(warm); window.show(); QCoreApplication::processEvents(); }
    const size_t before = ResidentBytes();
    for (int i = 0; i < 10; ++i) {
        Picker picker = makePicker();
        TfrmPicker window(picker);
        window.show();
        window.findChild<QLineEdit *>("edtSearch")->setText("meeting");
        QCoreApplication::processEvents();
        window.hide();
    }
    QCoreApplication::processEvents();
    const size_t after = ResidentBytes();
    std::printf("Memory: %.1f MB resident before ten openings of the picker, %.1f MB after "
                "(%+.1f %%)\n",
                double(before) / 1e6, double(after) / 1e6,
                100.0 * (double(after) - double(before)) / double(before));
}

} // namespace

int main(int argc, char **argv) {
    PrepareWindowBenchmark();
    QApplication application(argc, argv);
    program(); // the library and the history are in before any timing starts
    for (auto *bench : {
             benchmark::RegisterBenchmark("Picker_FirstKeystroke/e", Picker_FirstKeystroke, "e"),
             benchmark::RegisterBenchmark("Picker_FirstKeystroke/q", Picker_FirstKeystroke, "q"),
             benchmark::RegisterBenchmark("Picker_FirstKeystroke/rare_word", Picker_FirstKeystroke,
                                          "zebrafish"),
             benchmark::RegisterBenchmark("Picker_NarrowingKeystroke/mee_meet",
                                          Picker_NarrowingKeystroke, "mee", "meet"),
             // The first word finds nothing, so the timed keystroke is a few microseconds
             // after an untimed whole search: a count of rounds, not a minimum time.
             benchmark::RegisterBenchmark("Picker_NarrowingKeystroke/zebrafis_zebrafish",
                                          Picker_NarrowingKeystroke, "zebrafis", "zebrafish")
                 ->Iterations(200),
             benchmark::RegisterBenchmark("Picker_OpenWindow", Picker_OpenWindow),
             benchmark::RegisterBenchmark("Picker_KeystrokeInWindow", Picker_KeystrokeInWindow),
             benchmark::RegisterBenchmark("History_Decode", History_Decode),
             benchmark::RegisterBenchmark("History_Encode", History_Encode),
         })
        bench->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    const int status = RunWithReporter(argc, argv, reporter);
    reportMemoryOfTenOpenings();
    std::printf("\nBudgets: a keystroke 16 ms; reading the kept history 20 ms; memory after ten "
                "openings within 5 %% of before.\n");
    return status;
}
