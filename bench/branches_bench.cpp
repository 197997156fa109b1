// One accepted clipboard change with every branch on (URL collector, keyword
// catcher finding a text the library holds, auto change with 20 rules and Mojo
// expansion), against libraries of 1,000, 10,000 and 100,000 entries; and the
// expansion of a 1 KB text with built-in and 10 custom tags.

#include "app/tfrm_main.h"
#include "bench_support.h"
#include "fake_desktop.h"
#include "library/entry_table.h"
#include "library/ini_lists.h"
#include "library/ini_store.h"
#include "library_generator.h"
#include "mojo/custom_mojo_tags.h"
#include "mojo/mojo_expander.h"
#include "ratio_reporter.h"
#include "util/atomic_file.h"
#include "util/system.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <new>

using namespace fern;
using namespace fern::bench;

namespace {

// The texts of the copies: held by the library's last two entries, each with an
// address and a tag to expand, so the catcher's look-up finds them at the far end.
std::string copiedText(int which) {
    return which == 0 ? "the quick brown fox, http://example.org/a #date#"
                      : "the lazy brown fox, http://example.org/b #tag3#";
}

// A copy of the generated library with 20 rules and 10 custom tags added, and the
// copied texts as the last two entries.
std::string libraryWithRules(int entries) {
    const std::string path
        = GetTempDir() + "fernnest-bench-branches-" + std::to_string(entries) + ".fernNest";
    IniStore store = IniStore::FromBytes(LibraryText(entries));
    for (int which = 0; which < 2; ++which) {
        const std::string guid
            = store.ReadString("Contents", std::to_string(entries - 1 + which), "");
        WriteLineBlock(store, guid, "Clip", StringList {copiedText(which)});
    }
    StringList rules;
    for (int i = 0; i < 19; ++i)
        rules.push_back("mistake" + std::to_string(i) + "|fixed" + std::to_string(i) + "|||");
    rules.push_back("quick|swift|||");
    WriteCountedList(store, "AutoChange", rules);
    StringList names;
    for (int i = 0; i < 10; ++i) {
        names.push_back("tag" + std::to_string(i));
        WriteCountedList(store, "Mojo_tag" + std::to_string(i), {"line one of tag", "line two"});
    }
    WriteCountedList(store, "MojoTags", names);
    AtomicFile::WriteAll(path, store.ToBytes());
    return path;
}

struct Program {
    test::FakeDesktop desktop;
    TfrmMain main {desktop, DateTimeFormats("en_GB")};
};

void Change_AllBranches(benchmark::State &state) {
    const int entries = static_cast<int>(state.range(0));
    const std::string library = libraryWithRules(entries);
    WriteConfiguration("[Options]\r\nSaveURLS=1\r\nCatcher=1\r\nAutoChange=1\r\n"
                       "AutoChangeMacro=1\r\nNotify=1\r\n[Keywords]\r\nCount=1\r\n1=fox\r\n"
                       "[URLList]\r\nCount=1\r\n1=http://example.org/already\r\n");
    auto program = std::make_unique<Program>();
    TfrmMain &main = program->main;
    main.FormCreate({library});

    size_t round = 0;
    for (auto _ : state) {
        program->desktop.clipboard = copiedText(round++ % 2);
        main.tmrClipTimer();
    }
    if (main.Entries().CountInUse() != entries)
        state.SkipWithError("the catcher added an entry for a text the library holds");
    program->desktop.log.clear();
}

// The first change after start-up: the load has handed the file's rules and tags
// to the engines, so nothing reads the 100,000-entry file again.
void FirstChange_AfterLoad(benchmark::State &state) {
    const std::string library = libraryWithRules(100000);
    WriteConfiguration("[Options]\r\nSaveURLS=1\r\nCatcher=0\r\nAutoChange=1\r\n"
                       "AutoChangeMacro=1\r\nNotify=0\r\n");
    for (auto _ : state) {
        state.PauseTiming();
        auto program = std::make_unique<Program>();
        program->main.FormCreate({library});
        program->desktop.clipboard = copiedText(0);
        state.ResumeTiming();
        program->main.tmrClipTimer();
        state.PauseTiming();
        program.reset();
        state.ResumeTiming();
    }
}

// Allocations in one tick while the clipboard holds what it held at the last one.
size_t g_allocations = 0;

void IdleTick(benchmark::State &state) {
    const std::string library = libraryWithRules(100000);
    WriteConfiguration("[Options]\r\nAutoChange=1\r\nAutoChangeMacro=1\r\n");
    auto program = std::make_unique<Program>();
    program->main.FormCreate({library});
    program->desktop.clipboard = "something copied a while ago";
    program->main.tmrClipTimer();
    program->desktop.log.reserve(1 << 20);
    const size_t before = g_allocations;
    size_t ticks = 0;
    for (auto _ : state) {
        program->main.tmrClipTimer();
        ++ticks;
        if (program->desktop.log.size() > 500000) {
            state.PauseTiming();
            program->desktop.log.clear();
            state.ResumeTiming();
        }
    }
    state.counters["allocations per tick"]
        = static_cast<double>(g_allocations - before) / static_cast<double>(ticks);
}

void Expand_MojoAndCustomTags(benchmark::State &state) {
    const std::string library = libraryWithRules(1000);
    const CustomMojoTags tags = ReadCustomMojoTags(IniStore(library));
    const DateTimeFormats formats("en_GB");
    const MojoEnvironment environment {std::chrono::system_clock::now(), formats, library, [] {}};
    std::string text;
    while (text.size() < 1024) {
        text += "Dear #user#, on #date# at #time# (#dayofweek#) we met; #tag"
            + std::to_string(text.size() % 10) + "# regards from #computer##comma# ";
    }
    for (auto _ : state) {
        const std::string expanded = ExpandCustomMojoTags(ExpandMojoTags(text, environment), tags);
        benchmark::DoNotOptimize(expanded.data());
    }
}

} // namespace

// Counts every allocation of the program, for the idle tick's figure.
void *operator new(size_t size) {
    ++g_allocations;
    if (void *block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}
void operator delete(void *block) noexcept {
    std::free(block);
}
void operator delete(void *block, size_t) noexcept {
    std::free(block);
}

int main(int argc, char **argv) {
    UsePrivateConfigFolder();

    for (const int64_t n : kSizes) {
        benchmark::RegisterBenchmark("Change_AllBranches", Change_AllBranches)
            ->Arg(n)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("Expand_MojoAndCustomTags", Expand_MojoAndCustomTags)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("FirstChange_AfterLoad/100000", FirstChange_AfterLoad)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::RegisterBenchmark("IdleTick/100000", IdleTick)->Unit(benchmark::kMicrosecond);
    RatioReporter reporter;
    const int status = RunWithReporter(argc, argv, reporter);
    reporter.PrintRatio("one change, 1,000 -> 100,000 entries", "Change_AllBranches/100000",
                        "Change_AllBranches/1000", 2.0);
    if (const auto ms = reporter.Milliseconds("Change_AllBranches/100000"))
        std::printf("one change with 100,000 entries: %.3f ms (budget 10 ms: %s)\n", *ms,
                    *ms < 10.0 ? "met" : "MISSED");
    return status;
}
