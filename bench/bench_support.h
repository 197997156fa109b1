#pragma once

// What the benchmark programs share: the library sizes, registration, a private
// configuration folder, and memory measured in fresh processes.

#include <benchmark/benchmark.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fern::bench {

// Generated libraries of these many entries.
inline const std::vector<int64_t> kSizes = {1000, 10000, 100000};

using BenchmarkFunction = void (*)(benchmark::State &);
// Registers each benchmark for every size, timed in real milliseconds.
void RegisterForEverySize(
    const std::vector<std::pair<const char *, BenchmarkFunction>> &benchmarks);

// The program writes its configuration: keep it away from the user's.
void UsePrivateConfigFolder();
// For the programs that open windows, before their application object exists: the
// private configuration folder, and the offscreen platform unless one is set.
void PrepareWindowBenchmark();
// Replaces the private configuration file, for a program started after it.
void WriteConfiguration(const std::string &text);

// When the program was started as "--measure-memory N": N.
std::optional<int> MemoryMeasureRequest(int argc, char **argv);
// Runs the program again as "--measure-memory N" for every size, one fresh process
// each: a process that has loaded and freed libraries keeps what its allocator holds.
void MeasureMemoryInFreshProcesses(const char *program);

} // namespace fern::bench
