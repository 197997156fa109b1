#pragma once

// A console reporter that also keeps each benchmark's time, so a benchmark
// program can print its figures as ratios to a reference measured in the same run.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>

namespace fern::bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override;
    // Real time per iteration in milliseconds.
    std::optional<double> Milliseconds(const std::string &name) const;
    // Prints "label: a / b = ratio (budget ...)" when both were measured.
    void PrintRatio(const std::string &label, const std::string &numerator,
                    const std::string &denominator, double budget) const;

private:
    std::map<std::string, double> m_milliseconds;
};

// Runs the benchmarks selected on the command line with the reporter.
int RunWithReporter(int argc, char **argv, RatioReporter &reporter);

} // namespace fern::bench
