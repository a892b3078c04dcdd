#include <benchmark/benchmark.h>

#include "engine/cutting/GrooveWalls.h"

#include <cmath>
#include <random>
#include <vector>

namespace
{
// The walls and the footprint's carve at 48 kHz times the factor (argument 0), 33 1/3 rpm,
// radius 0.1 m, a groove of about 90 um: one second of a programme of two tones and noise
// (about 25 um of excursion, little of it at high frequencies, as the cutter drive has), cut in blocks of 32 frames. Reports the time per sample.
void BM_GrooveWalls (benchmark::State& state)
{
    const double fs = 48000.0 * static_cast<double> (state.range (0));
    GrooveFootprint footprint;
    footprint.prepare (fs);
    footprint.setDiscSpeed (100.0 / 3.0);
    GrooveWalls walls { footprint };

    std::vector<StereoFrame> drive (static_cast<std::size_t> (fs));
    std::mt19937 random (7);
    std::uniform_real_distribution<double> noise (-1.0, 1.0);
    for (std::size_t i = 0; i < drive.size(); ++i)
    {
        const double t = static_cast<double> (i) / fs;
        drive[i] = { 20e-6 * std::sin (2.0 * M_PI * 110.0 * t) + 1.5e-6 * std::sin (2.0 * M_PI * 5100.0 * t) + 1e-6 * noise (random),
                     15e-6 * std::sin (2.0 * M_PI * 170.0 * t) + 1.5e-6 * std::sin (2.0 * M_PI * 9300.0 * t) + 1e-6 * noise (random) };
    }
    const std::vector<double> halfWidth (32, -45e-6);
    std::vector<double> radius (32), inner (32), outer (32);

    std::size_t first = 0;
    for (auto _ : state)
    {
        std::fill (radius.begin(), radius.end(), 0.1);
        walls.process (drive.data() + first, halfWidth.data(), radius.data(), inner.data(), outer.data(), 32, { false, 0.1, false });
        benchmark::DoNotOptimize (inner.data());
        benchmark::DoNotOptimize (outer.data());
        first = first + 64 > drive.size() ? 0 : first + 32;
    }
    const double samples = 32.0 * static_cast<double> (state.iterations());
    state.counters["time/sample"] = benchmark::Counter (samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (BM_GrooveWalls)->Arg (2)->Arg (4)->ArgName ("factor");
