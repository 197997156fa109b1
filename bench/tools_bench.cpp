// The search over a library of 100,000 entries, case-insensitive in all three
// fields: the scan alone beside a plain scan that upper-cases every field and
// looks for the term in it, and the whole command until the result list is
// shown. Also the opening of the settings dialog. Runs offscreen.

#include "app/tfrm_main.h"
#include "bench_support.h"
#include "dialogs/search_results.h"
#include "dialogs/settings_editor.h"
#include "library/entry_search.h"
#include "library/entry_table.h"
#include "library_generator.h"
#include "ratio_reporter.h"
#include "shell/dialogs/search_dialogs.h"
#include "shell/dialogs/settings_dialog.h"
#include "shell/qt_clipboard.h"
#include "shell/qt_desktop.h"
#include "shell/x11_paster.h"

#include <QApplication>
#include <QSystemTrayIcon>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace fern;
using namespace fern::bench;

namespace {

constexpr int kEntries = 100000;

// The desktop with the query answered at once and the result list shown,
// painted and closed.
class BenchDesktop : public QtDesktop {
public:
    using QtDesktop::QtDesktop;
    int runDialog(std::type_index type, void *model) override {
        if (type == typeid(SearchQuery)) {
            *static_cast<SearchQuery *>(model) = query;
            return mrOK;
        }
        if (type != typeid(SearchResults))
            return QtDesktop::runDialog(type, model);
        SearchResults &results = *static_cast<SearchResults *>(model);
        TfrmDLGSearchResults dialog(results);
        dialog.show();
        QCoreApplication::processEvents();
        hits = results.Rows().size();
        dialog.hide();
        return mrOK;
    }
    void ShowWarning(const std::string &, const std::string &) override { hits = 0; }
    int AskQuestion(const std::string &) override { return mrYes; }
    SearchQuery query;
    size_t hits = 0;
};

struct Program {
    Program() {
        // Without auto-save: the shared generated library must stay as it is.
        WriteConfiguration("[Options]\r\nNotify=0\r\nShowNotifiers=0\r\nAutoSave=0\r\n");
        main.FormCreate({LibraryFile(kEntries)});
    }
    QSystemTrayIcon tray;
    QtClipboard clipboard;
    NoPaster paster;
    BenchDesktop desktop {tray, clipboard, paster};
    TfrmMain main {desktop, DateTimeFormats("en_GB")};
};

Program &program() {
    static Program instance;
    return instance;
}

// A term in the texts of one entry in eight, and one found nowhere.
const char *const kTerms[] = {"JUMPS OVER A MEETING", "words found nowhere at all"};

SearchQuery queryFor(int term) {
    return {kTerms[term], false, true, true, true};
}

void Search_Scan(benchmark::State &state) {
    const SearchQuery query = queryFor(static_cast<int>(state.range(0)));
    size_t hits = 0;
    for (auto _ : state)
        hits = SearchEntries(program().main.Entries(), query).size();
    state.counters["hits"] = static_cast<double>(hits);
}

// The scan as plainly written: every field upper-cased, then searched.
void Search_PlainUpperCaseScan(benchmark::State &state) {
    const std::string term = AsciiUpperCase(kTerms[state.range(0)]);
    const EntryTable &entries = program().main.Entries();
    size_t hits = 0;
    for (auto _ : state) {
        hits = 0;
        for (int slot = 0; slot < EntryTable::kSlotCount; ++slot) {
            const ClipEntry &entry = entries[slot];
            if (!entry.InUse())
                continue;
            if (AsciiUpperCase(entry.Title()).find(term) != std::string::npos
                || AsciiUpperCase(entry.Tags()).find(term) != std::string::npos
                || AsciiUpperCase(entry.Clip().Text()).find(term) != std::string::npos)
                ++hits;
        }
    }
    state.counters["hits"] = static_cast<double>(hits);
}

void Search_UntilListShown(benchmark::State &state) {
    program().desktop.query = queryFor(static_cast<int>(state.range(0)));
    for (auto _ : state)
        program().main.Run(MenuCommand::ToolsSearch);
    state.counters["hits"] = static_cast<double>(program().desktop.hits);
}

// Every entry a hit: the largest list the dialog can be asked to show.
void Search_UntilListShown_AllHit(benchmark::State &state) {
    program().desktop.query = {"entry", false, true, true, true};
    for (auto _ : state)
        program().main.Run(MenuCommand::ToolsSearch);
    state.counters["hits"] = static_cast<double>(program().desktop.hits);
}

// The same search after one entry got a text of 10 MB.
void Search_UntilListShown_With10MBText(benchmark::State &state) {
    static const bool added = [] {
        program().main.Run(MenuCommand::DeleteItem, 0); // the library is full: room for one
        CommandRequest add;
        add.verb = CommandRequest::Verb::Add;
        add.title = "ten megabytes";
        for (int line = 0; add.input.size() < 10 * 1024 * 1024; ++line)
            add.input += "line " + std::to_string(line) + " of a long text that goes on and on\n";
        return program().main.RunScriptCommand(add).status == kExitOk;
    }();
    if (!added)
        state.SkipWithError("the 10 MB entry could not be added");
    program().desktop.query = queryFor(static_cast<int>(state.range(0)));
    for (auto _ : state)
        program().main.Run(MenuCommand::ToolsSearch);
    state.counters["hits"] = static_cast<double>(program().desktop.hits);
}

void Settings_Open(benchmark::State &state) {
    AppSettings settings = program().main.Settings();
    for (auto _ : state) {
        SettingsEditor editor(program().desktop, settings, {"Work", "Home"}, {}, {});
        TfrmDLGSettings dialog(editor);
        dialog.show();
        QCoreApplication::processEvents();
        dialog.hide();
    }
}

} // namespace

int main(int argc, char **argv) {
    PrepareWindowBenchmark();
    QApplication application(argc, argv);
    program(); // the library is loaded before any timing starts
    for (auto *bench :
         {benchmark::RegisterBenchmark("Search_Scan", Search_Scan),
          benchmark::RegisterBenchmark("Search_PlainUpperCaseScan", Search_PlainUpperCaseScan),
          benchmark::RegisterBenchmark("Search_UntilListShown", Search_UntilListShown)})
        bench->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Search_UntilListShown_AllHit", Search_UntilListShown_AllHit)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Search_UntilListShown_With10MBText",
                                 Search_UntilListShown_With10MBText)
        ->Arg(0)
        ->Arg(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Settings_Open", Settings_Open)->Unit(benchmark::kMillisecond);
    RatioReporter reporter;
    const int status = RunWithReporter(argc, argv, reporter);
    std::printf("\nBudgets: the search until its list is shown 100 ms; opening Settings 100 ms.\n");
    return status;
}
