/*
 * Collects each benchmark's real time per iteration in milliseconds while passing every run on to
 * the console output, then answers lookups by name and prints the ratio of two stored times
 * against a budget. The map fills only while RunWithReporter runs the benchmarks, so Milliseconds
 * and PrintRatio are meaningful only after it returns.
 */
#include "ratio_reporter.h"

#include <cstdio>

namespace fern::bench {

void RatioReporter::ReportRuns(const std::vector<Run> &runs) {
    for (const Run &run : runs) {
        // Errored runs and aggregate rows are skipped, so only iteration runs are stored; a
        // repeated name overwrites the earlier time.
        if (run.error_occurred || run.run_type != Run::RT_Iteration)
            continue;
        const double seconds
            = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        std::string name = run.benchmark_name();
        const std::string suffix = "/real_time";
        // Dropping "/real_time" lets a lookup of "X/100000" find a run registered with real-time
        // measurement.
        if (name.size() > suffix.size() && name.ends_with(suffix))
            name.resize(name.size() - suffix.size());
        m_milliseconds[name] = seconds * 1000.0;
    }
    ConsoleReporter::ReportRuns(runs);
}

std::optional<double> RatioReporter::Milliseconds(const std::string &name) const {
    const auto found = m_milliseconds.find(name);
    if (found == m_milliseconds.end())
        return std::nullopt;
    return found->second;
}

void RatioReporter::PrintRatio(const std::string &label, const std::string &numerator,
                               const std::string &denominator, double budget) const {
    const auto a = Milliseconds(numerator);
    const auto b = Milliseconds(denominator);
    if (!a || !b || *b <= 0)
        return;
    const double ratio = *a / *b;
    std::printf("%-58s %10.2f ms / %10.2f ms = %6.3f  (budget %.2f: %s)\n", label.c_str(), *a, *b,
                ratio, budget, ratio <= budget ? "met" : "MISSED");
}

int RunWithReporter(int argc, char **argv, RatioReporter &reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    return 0;
}

} // namespace fern::bench
