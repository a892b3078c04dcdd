#include <cstdio>
#include <map>

#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>

#include "Ratios.h"
#include "support/TempConfigDir.h"
#include "support/VirtualDisplay.h"

namespace bench
{
std::vector<Ratio>& ratios()
{
    static std::vector<Ratio> list;
    return list;
}
} // namespace bench

namespace
{
// Prints the usual table and keeps each benchmark's time per iteration for the ratios.
class RatioReporter final : public benchmark::ConsoleReporter
{
public:
    void ReportRuns (const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns (runs);
        for (const auto& run : runs)
            failed = failed || run.error_occurred;
        for (const auto& run : runs)
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean")
                seconds[run.benchmark_name()] = run.GetAdjustedRealTime();
    }

    std::map<std::string, double> seconds;
    bool failed = false; // a benchmark reported an error
};
} // namespace

int main (int argc, char** argv)
{
    // Benchmarks change product settings (the highest quality for offline renders); they
    // must not reach the user's own settings file.
    const testsupport::TempConfigDir configDir;
    // The microscope's frames are drawn in a window, on a virtual display in CI.
    testsupport::prepareVirtualDisplay();
    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks (&reporter);

    std::printf ("\nRatios (same run):\n");
    for (const auto& ratio : bench::ratios())
    {
        const auto num = reporter.seconds.find (ratio.numerator);
        const auto den = reporter.seconds.find (ratio.denominator);
        if (num == reporter.seconds.end() || den == reporter.seconds.end() || den->second <= 0.0)
            continue;
        std::printf ("  %-48s %10.3f\n", ratio.label.c_str(), num->second / den->second);
    }
    benchmark::Shutdown();
    return reporter.failed ? 1 : 0;
}
