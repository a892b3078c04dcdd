#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Ratios.h"
#include "framework/core/ExternalXml.h"
#include "support/HostileXml.h"

namespace
{
using Clock = std::chrono::steady_clock;

struct Hostile
{
    const char* name;
    juce::String text;
};

// The texts that attacked JUCE's parser directly, each about `bytes` long.
std::vector<Hostile> hostileTexts (size_t bytes)
{
    return { { "entityInAttribute", hostilexml::entityInAttribute (bytes) },
             { "entityInContent", hostilexml::entityInContent (bytes) },
             { "ampersandFlood", hostilexml::ampersandFlood (bytes) },
             { "deepNesting", hostilexml::deepNesting (bytes) },
             { "unquotedThenDeep", hostilexml::unquotedThenDeep (bytes) },
             { "manyAttributes", hostilexml::manyAttributes (bytes) } };
}

// Runs parse in a child process, so that a hang is cut off at the timeout and a stack
// overflow ends only the child. Seconds taken, or the timeout.
double secondsInChild (const std::function<void()>& parse, double timeoutSeconds, bool& timedOut)
{
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0)
    {
        parse();
        ::_exit (0);
    }
    int status = 0;
    while (::waitpid (child, &status, WNOHANG) == 0)
    {
        if (std::chrono::duration<double> (Clock::now() - start).count() > timeoutSeconds)
        {
            ::kill (child, SIGKILL);
            ::waitpid (child, &status, 0);
            timedOut = true;
            return timeoutSeconds;
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return std::chrono::duration<double> (Clock::now() - start).count();
}

// Before: JUCE's parser alone, on small hostile texts (8 KiB), each cut off at 10 s.
// The counters give each text's milliseconds.
void BM_SlowestHostileParseBefore (benchmark::State& state)
{
    for (auto _ : state)
    {
        double slowest = 0.0;
        bool timedOut = false;
        for (const auto& hostile : hostileTexts (8 * 1024))
        {
            const auto seconds = secondsInChild ([&] { benchmark::DoNotOptimize (juce::parseXML (hostile.text)); },
                                                 10.0, timedOut);
            state.counters[hostile.name] = seconds * 1000.0; // ms
            slowest = std::max (slowest, seconds);
        }
        state.SetIterationTime (slowest);
        state.counters["timedOut"] = timedOut ? 1 : 0;
    }
    state.SetLabel ("8 KiB texts, JUCE's parser");
}
BENCHMARK (BM_SlowestHostileParseBefore)->Iterations (1)->UseManualTime()->Unit (benchmark::kMicrosecond);

// After: the reader, on 64 KiB hostile texts.
void BM_SlowestHostileParseAfter (benchmark::State& state)
{
    const auto texts = hostileTexts (64 * 1024 - 16);
    for (auto _ : state)
    {
        double slowest = 0.0;
        for (const auto& hostile : texts)
        {
            const auto start = Clock::now();
            benchmark::DoNotOptimize (ExternalXml::parse (hostile.text, { 64 * 1024 }));
            const auto seconds = std::chrono::duration<double> (Clock::now() - start).count();
            state.counters[hostile.name] = seconds * 1000.0; // ms, of the last iteration
            slowest = std::max (slowest, seconds);
        }
        state.SetIterationTime (slowest);
    }
    state.SetLabel ("64 KiB texts, ExternalXml");
}
BENCHMARK (BM_SlowestHostileParseAfter)->UseManualTime()->Unit (benchmark::kMicrosecond);

GRAVORA_RATIO ("slowest hostile parse: before (8 KiB) / after (64 KiB)", "BM_SlowestHostileParseBefore/iterations:1/manual_time",
               "BM_SlowestHostileParseAfter/manual_time");
} // namespace
