// Inputs made to hurt: line ends of a lone CR, section names chosen to collide
// under an unkeyed hash, a million empty sections. Each must cost about what an
// ordinary input of its size costs.

#include "app/tfrm_main.h"
#include "bench_support.h"
#include "colliding_names.h"
#include "fake_desktop.h"
#include "library/app_settings.h"
#include "library/ini_store.h"
#include "library_generator.h"
#include "util/atomic_file.h"
#include "util/system.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <unordered_map>

using namespace fern;
using namespace fern::bench;

namespace {

std::string withCrLineEnds(std::string text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A CRLF pair loses its CR and each remaining LF becomes CR, so "a\r\nb\nc" turns into
        // "a\rb\rc"; a lone CR already in the text is kept.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        out += text[i] == '\n' ? '\r' : text[i];
    }
    return out;
}

std::string tempFile(const std::string &name, const std::string &text) {
    // The name carries no version and there is no existence check, so each benchmark writes its
    // file afresh and removes it when done.
    const std::string path = GetTempDir() + "fernnest-bench-" + name;
    AtomicFile::WriteAll(path, text);
    return path;
}

void CrOnlyLibrary_Load(benchmark::State &state) {
    const std::string path = tempFile("cr.fernNest", withCrLineEnds(LibraryText(100000)));
    test::FakeDesktop desktop;
    TfrmMain main(desktop, DateTimeFormats("en_GB"));
    // The form starts with no library, so the timed loop measures only LoadLibraryFile on the
    // CR-only file.
    main.FormCreate({});
    for (auto _ : state)
        main.LoadLibraryFile(path);
    std::remove(path.c_str());
}

void CrOnlyConfiguration_ReadAndWrite(benchmark::State &state) {
    std::string text = "[Options]\r\nNotify=1\r\n[URLList]\r\nCount=200000\r\n";
    // Keys run from 1 to 200000 under Count=200000, each a distinct URL.
    for (int i = 0; i < 200000; ++i)
        text += std::to_string(i + 1) + "=http://example.org/page/" + std::to_string(i) + "\r\n";
    const std::string path = tempFile("cr.cfg", withCrLineEnds(text));
    for (auto _ : state) {
        // Settings, lists and store are made afresh each round, so every round reads the whole
        // file, appends one URL and writes the settings back through the store.
        AppSettings settings;
        settings.ConfigDir = GetTempDir();
        ConfigLists lists;
        IniStore store(path);
        ReadAppSettings(store, settings, lists);
        lists.URLList.push_back("http://one.more.org");
        WriteAppSettings(store, settings, lists);
        benchmark::DoNotOptimize(store.Changed());
    }
    std::remove(path.c_str());
}

void CollidingSectionNames_Open(benchmark::State &state) {
    std::string text;
    for (const std::string &name : test::FnvCollidingNames(17))
        text += "[" + name + "]\r\nTitle=x\r\n";
    const std::string path = tempFile("colliding.ini", text);
    for (auto _ : state) {
        IniStore store(path);
        benchmark::DoNotOptimize(store.ReadString("ZZZZ", "Title", ""));
    }
    std::remove(path.c_str());
}

void MillionEmptySections_Open(benchmark::State &state) {
    std::string text;
    // Sections s0 to s999999 hold no keys; the lookup asks for key k in the last one, which is
    // absent, so the empty default comes back.
    for (int i = 0; i < 1000000; ++i)
        text += "[s" + std::to_string(i) + "]\r\n";
    const std::string path = tempFile("empty-sections.ini", text);
    for (auto _ : state) {
        IniStore store(path);
        benchmark::DoNotOptimize(store.ReadString("s999999", "k", ""));
    }
    std::remove(path.c_str());
}

// Another program empties the library while it loads, sixty times; without the
// guard most loads die of SIGBUS. Counts the loads that noticed and refused.
void TruncatedDuringLoad(benchmark::State &state) {
    const std::string text = LibraryText(100000);
    const std::string path = GetTempDir() + "fernnest-bench-truncated.fernNest";
    test::FakeDesktop desktop;
    TfrmMain main(desktop, DateTimeFormats("en_GB"));
    main.FormCreate({});
    int refused = 0;
    int rounds = 0;
    for (auto _ : state) {
        // Each benchmark iteration runs 60 rounds; rounds counts them across iterations for the
        // reported counter.
        for (int round = 0; round < 60; ++round, ++rounds) {
            AtomicFile::WriteAll(path, text);
            std::thread cutter([&path, round] {
                // The delay is 5 + (round * 3 % 90) ms: round 0 waits 5 ms, round 29 waits 92, and
                // round 30 wraps back to 5, so the truncation lands at spread-out points of the
                // load.
                std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 3 % 90));
                if (::truncate(path.c_str(), 0) != 0) { }
            });
            if (!main.LoadLibraryFile(path))
                ++refused;
            // Joining before the next round's write keeps a late cutter from emptying the freshly
            // written file.
            cutter.join();
        }
    }
    state.counters["rounds"] = rounds;
    state.counters["refused"] = refused;
    std::remove(path.c_str());
}

} // namespace

int main(int argc, char **argv) {
    UsePrivateConfigFolder();
    // Each benchmark runs exactly one iteration, reported in milliseconds; the number after the
    // slash in each name is only a label.
    for (const auto &[name, function] :
         {std::pair {"CrOnlyLibrary_Load/100000", &CrOnlyLibrary_Load},
          std::pair {"CrOnlyConfiguration_ReadAndWrite/200000", &CrOnlyConfiguration_ReadAndWrite},
          std::pair {"CollidingSectionNames_Open/131072", &CollidingSectionNames_Open},
          std::pair {"MillionEmptySections_Open", &MillionEmptySections_Open},
          std::pair {"TruncatedDuringLoad/60", &TruncatedDuringLoad}})
        benchmark::RegisterBenchmark(name, function)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
