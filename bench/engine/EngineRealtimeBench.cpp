#include <benchmark/benchmark.h>

#include "engine/BenchCoarseSet.h"
#include "engine/LatheEngine.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double programmeSeconds = 10.0;

// Ten seconds of a stereo programme: two tones per channel under a slow swell, and noise.
std::vector<StereoFrame> programme (double fs)
{
    std::mt19937 random (5);
    std::uniform_real_distribution<double> noise (-0.02, 0.02);
    std::vector<StereoFrame> x (static_cast<std::size_t> (programmeSeconds * fs));
    for (std::size_t i = 0; i < x.size(); ++i)
    {
        const double t = static_cast<double> (i) / fs, swell = 0.6 + 0.4 * std::sin (2.0 * M_PI * 0.3 * t);
        x[i] = { swell * (0.3 * std::sin (2.0 * M_PI * 110.0 * t) + 0.1 * std::sin (2.0 * M_PI * 2500.0 * t)) + noise (random),
                 swell * (0.25 * std::sin (2.0 * M_PI * 165.0 * t) + 0.1 * std::sin (2.0 * M_PI * 3700.0 * t)) + noise (random) };
    }
    return x;
}

// One host sub-block as the audio driver runs it: the host-rate chain, the interpolator,
// the engine in chunks of c oversampled frames with the alignment delay, the decimator.
void runSubBlock (LatheEngine& engine, StereoFrame* x, int c, std::int64_t& position)
{
    engine.chain.processInput (x, c, 1.0, engine.usesPreview());
    const int factor = engine.oversamplingFactor;
    StereoFrame up[maxSubBlockFrames * 8];
    if (factor > 1)
        engine.activeStage->upsampler.process (x, up, c);
    else
        std::copy_n (x, c, up);
    for (int k = 0; k < factor; ++k)
    {
        StereoFrameBlock block;
        block.count = c;
        std::copy_n (up + k * c, c, block.frames.begin());
        engine.processSubBlock (block, position, true, false);
        if (factor > 1)
            engine.alignDelay.process (block.frames.data(), c);
        std::copy_n (block.frames.begin(), c, up + k * c);
        position += c;
    }
    if (factor > 1)
        engine.activeStage->downsampler.process (up, x, c);
    else
        std::copy_n (up, c, x);
    engine.chain.processBypass (x, c);
}

// LatheEngine over ten seconds of programme at host rate (argument 0), quality mode
// (1: 0 Eco, 1 Precise), pickup type (2: 0 to 4), disc (3: 0 = 33 1/3 rpm at the mid radius,
// 1 = 16 2/3 rpm at the inner radius), groove recording for the microscope (4). Counters:
// the real-time factor and the median and 99th percentile time per host sub-block.
void BM_EngineRealtime (benchmark::State& state)
{
    const double fs = static_cast<double> (state.range (0));
    const bool slowInner = state.range (3) != 0;
    const double rpm = slowInner ? 16.666666666666668 : 33.333333333333336;

    LatheEngine engine (emptySets());
    engine.oversamplingMode = static_cast<int> (state.range (1));
    engine.prepare (1, fs);
    engine.setProjectRange (0, static_cast<std::int64_t> (fs * 600.0), rpm, fs);
    auto& side = static_cast<EmptyCoarseSet&> (*engine.disc.sides[0]).side;
    side.samplesPerRevolution = 60.0 / rpm * engine.model->sampleRate;
    side.samplesPerPoint = engine.model->sampleRate / 195.0;
    side.outerRadius = 0.1463;
    side.innerRadius = 0.06;
    side.grooveWidth = 65e-6;
    side.land = 12.5e-6;
    engine.model->manualMode = 1;
    engine.model->manualRadius = slowInner ? 0.06 : 0.1;
    engine.disc.grooveBuffer.setMicroscopeActive (state.range (4) != 0);
    engine.model->setPickupType (static_cast<int> (state.range (2)));
    engine.modelFade.off = false;
    engine.clearState();

    const auto input = programme (fs);
    std::vector<StereoFrame> work (input.size());
    std::vector<double> times ((input.size() + maxSubBlockFrames - 1) / maxSubBlockFrames);
    double total = 0.0;
    for (auto _ : state)
    {
        work = input;
        std::int64_t position = 0;
        for (std::size_t first = 0, k = 0; first < work.size(); first += maxSubBlockFrames, ++k)
        {
            const int c = static_cast<int> (std::min<std::size_t> (maxSubBlockFrames, work.size() - first));
            const auto start = std::chrono::steady_clock::now();
            runSubBlock (engine, work.data() + first, c, position);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            times[k] = took.count();
            total += took.count();
        }
        benchmark::DoNotOptimize (work.data());
    }
    std::sort (times.begin(), times.end());
    state.counters["realtime_x"] = programmeSeconds * static_cast<double> (state.iterations()) / total;
    state.counters["p50_us"] = times[times.size() / 2] * 1e6;
    state.counters["p99_us"] = times[times.size() * 99 / 100] * 1e6;
}
} // namespace

BENCHMARK (BM_EngineRealtime)
    ->ArgsProduct ({ { 44100, 48000 }, { 0, 1 }, { 0, 1, 2, 3, 4 }, { 0, 1 }, { 0, 1 } })
    ->ArgNames ({ "fs", "mode", "pickup", "slowInner", "recording" })
    ->Iterations (1)
    ->Unit (benchmark::kSecond);
