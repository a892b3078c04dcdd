#include <benchmark/benchmark.h>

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

#define GRAVORA_DESIGN_RATES ->Arg (44100)->Arg (48000)->Arg (88200)->Arg (96000)->Arg (176400)->Arg (192000)
BENCHMARK (BM_DesignExcursionHighPass) GRAVORA_DESIGN_RATES->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DesignEllipticalHighPass) GRAVORA_DESIGN_RATES->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_DesignVelocityLowPass) GRAVORA_DESIGN_RATES->Unit (benchmark::kMicrosecond);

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
GRAVORA_RATIO ("elliptical / velocity design at 44.1 kHz", "BM_DesignEllipticalHighPass/44100",
               "BM_DesignVelocityLowPass/44100");
} // namespace
