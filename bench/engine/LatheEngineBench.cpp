#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <malloc.h>
#include <memory>

#include "Ratios.h"
#include "engine/BenchCoarseSet.h"
#include "engine/LatheEngine.h"

namespace
{
// Heap bytes in use. Every buffer the engine allocates is zero-filled, so all of it is
// resident; the process's resident size itself would hide it in pages freed earlier.
double heapBytesInUse()
{
    const auto info = mallinfo2();
    return static_cast<double> (info.uordblks + info.hblkhd);
}

// One redesign per iteration at the host rate given as the argument (Hz). The corner
// alternates: a stage does not repeat the design it holds.
template <typename Stage>
void designRepeatedly (benchmark::State& state, double cornerHz, int slope)
{
    const double fs = static_cast<double> (state.range (0));
    Stage stage;
    stage.prepare (fs, 0);
    bool nudged = false;
    for (auto _ : state)
    {
        stage.design ((nudged ? cornerHz * 1.01 : cornerHz) / fs, slope);
        nudged = ! nudged;
        benchmark::ClobberMemory();
    }
}

void BM_DesignExcursionHighPass (benchmark::State& state) { designRepeatedly<ExcursionHighPass> (state, 30.0, 2); }
void BM_DesignEllipticalHighPass (benchmark::State& state) { designRepeatedly<EllipticalHighPass> (state, 150.0, 3); }
void BM_DesignVelocityLowPass (benchmark::State& state) { designRepeatedly<VelocityLowPass> (state, 15000.0, 2); }

// One share of an elliptical design made over audio blocks per iteration, at the host rate
// given (Hz), the design asked for again (alternate corners) once made. Counter: the share
// that costs most on average (shares are counted from each design's first), the share an
// audio block pays at most.
void BM_EllipticalDesignShare (benchmark::State& state)
{
    const double fs = static_cast<double> (state.range (0));
    EllipticalHighPass stage;
    stage.prepare (fs, 0);
    bool nudged = false;
    std::array<double, 64> seconds {};
    std::array<int, 64> counts {};
    std::size_t share = 0;
    for (auto _ : state)
    {
        if (! stage.isDesigning())
        {
            stage.requestDesign ((nudged ? 151.5 : 150.0) / fs, 3);
            nudged = ! nudged;
            share = 0;
        }
        const auto start = std::chrono::steady_clock::now();
        stage.continueDesign();
        seconds[share] += std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
        ++counts[share];
        share = std::min (share + 1, seconds.size() - 1);
        benchmark::ClobberMemory();
    }
    double costliest = 0.0;
    for (std::size_t i = 0; i < seconds.size(); ++i)
        if (counts[i] > 0)
            costliest = std::max (costliest, seconds[i] / counts[i]);
    state.counters["costliest_share_us"] = costliest * 1e6;
}

#define GRAVORA_DESIGN_RATES ->Arg (44100)->Arg (48000)->Arg (88200)->Arg (96000)->Arg (176400)->Arg (192000)
BENCHMARK (BM_DesignExcursionHighPass) GRAVORA_DESIGN_RATES->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DesignEllipticalHighPass) GRAVORA_DESIGN_RATES->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DesignVelocityLowPass) GRAVORA_DESIGN_RATES->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_EllipticalDesignShare)->Arg (48000)->Arg (96000)->Arg (192000)->Unit (benchmark::kMicrosecond);

// Construction and preparation at 44.1 kHz in one quality mode; the counter is the memory
// that the prepared engine holds.
void BM_PrepareEngine (benchmark::State& state)
{
    {
        // The FFT library's process-wide planner memory is not the engine's.
        LatheEngine warmUp (emptySets());
        warmUp.prepare (1, 44100.0);
    }
    double grown = 0.0;
    for (auto _ : state)
    {
        const double before = heapBytesInUse();
        auto engine = std::make_unique<LatheEngine> (emptySets());
        engine->oversamplingMode = static_cast<int> (state.range (0));
        engine->prepare (1, 44100.0);
        engine->clearState();
        grown = heapBytesInUse() - before;
        benchmark::DoNotOptimize (engine.get());
    }
    state.counters["resident_MiB"] = grown / (1024.0 * 1024.0);
}
BENCHMARK (BM_PrepareEngine)->ArgName ("mode")->Arg (0)->Arg (1)->Arg (2)->Iterations (1)->Unit (benchmark::kMillisecond);

GRAVORA_RATIO ("elliptical design: 192 kHz / 44.1 kHz", "BM_DesignEllipticalHighPass/192000",
               "BM_DesignEllipticalHighPass/44100");
GRAVORA_RATIO ("elliptical design / its mean share at 192 kHz", "BM_DesignEllipticalHighPass/192000",
               "BM_EllipticalDesignShare/192000");
GRAVORA_RATIO ("elliptical / velocity design at 44.1 kHz", "BM_DesignEllipticalHighPass/44100",
               "BM_DesignVelocityLowPass/44100");
} // namespace
