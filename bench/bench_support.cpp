/*
 * Registers benchmarks once per library size, sends configuration writes to a folder under the
 * temporary directory, and measures memory by running the program again in child processes.
 * UsePrivateConfigFolder should run before WriteConfiguration, which otherwise falls back to the
 * working folder. MemoryMeasureRequest recognises exactly the command line that
 * MeasureMemoryInFreshProcesses builds.
 */
#include "bench_support.h"

#include "util/atomic_file.h"
#include "util/system.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace fern::bench {

void RegisterForEverySize(
    const std::vector<std::pair<const char *, BenchmarkFunction>> &benchmarks) {
    // Sizes form the outer loop, so every benchmark is registered at 1,000 before any is
    // registered at 10,000.
    for (const int64_t size : kSizes) {
        for (const auto &[name, function] : benchmarks) {
            benchmark::RegisterBenchmark(name, function)
                ->Arg(size)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
}

void UsePrivateConfigFolder() {
    const std::string home = GetTempDir() + "fernnest-bench-home";
    std::filesystem::create_directories(home);
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
}

void PrepareWindowBenchmark() {
    UsePrivateConfigFolder();
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

void WriteConfiguration(const std::string &text) {
    const char *folder = std::getenv("XDG_CONFIG_HOME");
    const std::string fern = std::string(folder ? folder : ".") + "/Fern";
    std::filesystem::create_directories(fern);
    AtomicFile::WriteAll(fern + "/fernNest.cfg", text);
}

std::optional<int> MemoryMeasureRequest(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--measure-memory") == 0)
        return std::atoi(argv[2]);
    return std::nullopt;
}

void MeasureMemoryInFreshProcesses(const char *program) {
    for (const int64_t size : kSizes) {
        // Flushed before the fork so the parent's buffered lines reach stdout ahead of the child's
        // output.
        std::fflush(stdout);
        const pid_t child = ::fork();
        if (child == 0) {
            const std::string count = std::to_string(size);
            ::execl(program, program, "--measure-memory", count.c_str(),
                    static_cast<char *>(nullptr));
            ::_exit(127);
        }
        // Each child is awaited before the next starts, so sizes run one at a time; its exit
        // status is not inspected.
        int status = 0;
        ::waitpid(child, &status, 0);
    }
}

} // namespace fern::bench
