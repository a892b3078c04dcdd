/*
 * Times the placement computation for a whole record side and the copy of its input. A set is
 * configured and, if wanted, filled with levels; its input and settings are then copied out, and
 * the computation works on that copy alone. The ratios at the end relate the timings to each
 * other.
 */
#include <benchmark/benchmark.h>

#include <random>

#include "Ratios.h"
#include "product/processor/CoarsePlacementComputation.h"
#include "product/processor/CoarsePlacementSet.h"

namespace
{
// A 20-minute side at 33 1/3 rpm: 234,000 coarse points.
constexpr double sideSeconds = 1200.0, rate = 44100.0, rpm = 33.333333333333336;

// A fixedPitch of 0 selects variable pitch.
void configure (CoarsePlacementSet& set, double fixedPitch)
{
    set.setRange (0, (std::int64_t) (sideSeconds * rate), rpm, 0.5, rate);
    set.setDiscParameters (0.146, 0.06, rpm, 65e-6, 12.5e-6, fixedPitch, 1.0, 1.0, 1.1140846016432676e-05, 1.0, 1.0);
}

// Needs a configured set, since the point count comes from it. The fixed seed repeats the same
// levels in each run, so timings stay comparable. A mid of 0.5 and a side of 0.2 store -0.5, 0.5,
// 0.2, -0.2, 0.05 and 0.02.
void playWholeSide (CoarsePlacementSet& set)
{
    std::mt19937 rng (42);
    std::uniform_real_distribution<float> level (0.0f, 1.0f);
    for (int p = 0; p < set.getPointCount(); ++p)
    {
        const float mid = level (rng), side = level (rng);
        set.storePoint (p, { { -mid, mid, side, -side, 0.1f * mid, 0.1f * side } });
    }
}

// Arguments: played (0 empty side, 1 fully played), fixed (0 variable pitch, 1 fixed pitch).
void BM_ComputeCoarsePlacement (benchmark::State& state)
{
    CoarsePlacementSet set;
    configure (set, state.range (1) != 0 ? 100e-6 : 0.0);
    if (state.range (0) != 0)
        playWholeSide (set);
    AudioSlots input;
    CoarsePlacementSettings settings;
    // Copied once before the loop, so the timing covers the computation only.
    set.copyInputTo (input, settings);

    CoarsePlacementModel model;
    for (auto _ : state)
    {
        computeCoarsePlacement (settings, model, input);
        benchmark::DoNotOptimize (model.lastRadius);
    }
    state.counters["points"] = input.pointCount();
}
BENCHMARK (BM_ComputeCoarsePlacement)
    ->ArgNames ({ "played", "fixed" })
    ->Args ({ 0, 0 })
    ->Args ({ 1, 0 })
    ->Args ({ 0, 1 })
    ->Args ({ 1, 1 })
    ->Unit (benchmark::kMicrosecond);

// The refresh thread's copy of the input: the longest time it holds the input mutex,
// which is what the audio thread may wait for.
void BM_CopyCoarseInputUnderMutex (benchmark::State& state)
{
    // No other thread uses this set, so the time holds no waiting for the mutex.
    CoarsePlacementSet set;
    configure (set, 0.0);
    playWholeSide (set);
    AudioSlots input;
    CoarsePlacementSettings settings;
    for (auto _ : state)
    {
        set.copyInputTo (input, settings);
        benchmark::DoNotOptimize (input.filledCount());
    }
}
BENCHMARK (BM_CopyCoarseInputUnderMutex)->Unit (benchmark::kMicrosecond);

// The strings must match the registered names, which are built from the function, ArgNames and
// Args: { 1, 0 } becomes played:1/fixed:0.
GRAVORA_RATIO ("coarse placement: variable / fixed pitch (played)", "BM_ComputeCoarsePlacement/played:1/fixed:0",
               "BM_ComputeCoarsePlacement/played:1/fixed:1");
GRAVORA_RATIO ("coarse placement: played / empty (variable)", "BM_ComputeCoarsePlacement/played:1/fixed:0",
               "BM_ComputeCoarsePlacement/played:0/fixed:0");
GRAVORA_RATIO ("coarse input copy / variable-pitch computation", "BM_CopyCoarseInputUnderMutex",
               "BM_ComputeCoarsePlacement/played:1/fixed:0");
} // namespace
