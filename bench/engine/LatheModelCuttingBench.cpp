#include <benchmark/benchmark.h>

#include "engine/BenchCoarseSet.h"
#include "engine/LatheModel.h"

#include <cmath>
#include <vector>

namespace
{
// The cutting half of the lathe model at factor x 48 kHz (argument 0), in variable pitch
// (argument 1 = 0) or fixed pitch, with the microscope recording (argument 2 = 1) or not;
// manual mode at 33 1/3 rpm. Reports the time per model sample.
void BM_LatheModelCutting (benchmark::State& state)
{
    const double fs = 48000.0 * static_cast<double> (state.range (0));
    LatheModel model;
    auto side = std::make_unique<EmptyCoarseSet>();
    side->side.samplesPerRevolution = 1.8 * fs;
    side->side.samplesPerPoint = fs / 195.0;
    model.sides.clear();
    model.sides.push_back (std::move (side));
    model.fixedPitch = state.range (1) == 0 ? 0.0 : 0.0001;
    model.prepare (0, fs);
    model.grooveBuffer.setMicroscopeActive (state.range (2) != 0);
    model.reset();

    // One second of a two-tone programme, cut over and over.
    std::vector<StereoFrame> programme (static_cast<std::size_t> (fs));
    for (std::size_t i = 0; i < programme.size(); ++i)
    {
        const double t = static_cast<double> (i) / fs;
        programme[i] = { 0.3 * std::sin (2.0 * M_PI * 440.0 * t), 0.3 * std::sin (2.0 * M_PI * 660.0 * t) };
    }

    std::size_t first = 0;
    StereoFrame block[32];
    for (auto _ : state)
    {
        std::copy_n (programme.begin() + static_cast<std::ptrdiff_t> (first), 32, block);
        model.processBlock (block, 32, 0, true);
        benchmark::DoNotOptimize (block);
        first = first + 64 > programme.size() ? 0 : first + 32;
    }
    const double samples = 32.0 * static_cast<double> (state.iterations());
    state.counters["time/sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime x"] =
        benchmark::Counter (samples / fs, benchmark::Counter::kIsRate);
}
} // namespace

BENCHMARK (BM_LatheModelCutting)->ArgsProduct ({ { 1, 2, 4, 8 }, { 0, 1 }, { 0, 1 } })
    ->ArgNames ({ "factor", "fixedPitch", "microscope" });
