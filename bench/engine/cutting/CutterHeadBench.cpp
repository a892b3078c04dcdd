#include <benchmark/benchmark.h>

#include "engine/cutting/CutterHead.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <vector>

namespace
{
// One second of a two-tone drive through the cutter head at 96 kHz in blocks of 32 frames,
// with the breaker off (argument 0), indicating or acting.
void BM_CutterHeadSecond (benchmark::State& state)
{
    const double fs = 96000.0;
    CutterHead head;
    head.prepare (fs);
    head.setBreakerMode (static_cast<CutterHead::BreakerMode> (state.range (0)));
    std::vector<StereoFrame> drive (static_cast<std::size_t> (fs));
    for (std::size_t i = 0; i < drive.size(); ++i)
    {
        const double t = static_cast<double> (i) / fs;
        drive[i] = { 2e-5 * std::sin (2.0 * M_PI * 440.0 * t), 2e-5 * std::sin (2.0 * M_PI * 3100.0 * t) };
    }
    // As in the render call: a lifted cutter's falling current filter must not slow down.
    const juce::ScopedNoDenormals noDenormals;
    for (auto _ : state)
    {
        for (std::size_t done = 0; done + 32 <= drive.size(); done += 32)
            head.process (drive.data() + done, 32);
        benchmark::DoNotOptimize (head.getHeadTemperature());
    }
    state.counters["realtime x"] = benchmark::Counter (static_cast<double> (state.iterations()), benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (BM_CutterHeadSecond)->DenseRange (0, 2)->ArgName ("breaker")->Unit (benchmark::kMicrosecond);
