/*
 * Times saving and restoring the plug-in's whole state for projects of one and four sides filled
 * with audio and level data. Each benchmark builds its project before the loop and reports the
 * size of the state block beside the time.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "Ratios.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
// A project of full 20-minute sides: every coarse point and level slot holds audio.
std::unique_ptr<VmrGravoraVeAudioProcessor> projectWithSides (int count)
{
    auto p = std::make_unique<VmrGravoraVeAudioProcessor>();
    p->setDataValue (ProcessorCommandId::SetProjectRange, juce::Array<juce::var> { 0.0, 1200.0 });
    // Starts at 1 because the project already has its first side: a count of 4 adds three.
    for (int i = 1; i < count; ++i)
        p->setDataValue (ProcessorCommandId::AddSide, 0.0);
    p->setDataValue (ProcessorCommandId::StoreSideSettings, {});
    for (int i = 0; i < count; ++i)
    {
        p->restoreSide ({}, i);
        auto& set = p->getCoarseSet (i);
        for (int point = 0; point < set.getPointCount(); ++point)
        {
            // Runs from 0 to 0.499 and repeats every 500 points, which keeps the first two values
            // within -1 and 1: point 1250 gives 0.25, so -0.75 and 0.75.
            const float x = 0.001f * (float) (point % 500);
            set.storePoint (point, { { -0.5f - x, 0.5f + x, 0.2f, -0.2f, 0.1f, 0.05f } });
        }
        for (auto& slot : p->engine.levelHistories[(std::size_t) i].slots)
            slot = { 0.5, 0.4, 0.1, 0.08 };
    }
    return p;
}

void BM_SaveState (benchmark::State& state)
{
    auto project = projectWithSides ((int) state.range (0));
    auto& p = *project;
    juce::MemoryBlock block;
    for (auto _ : state)
    {
        p.getStateInformation (block);
        benchmark::DoNotOptimize (block.getData());
    }
    state.counters["bytes"] = (double) block.getSize();
}
BENCHMARK (BM_SaveState)->ArgName ("sides")->Arg (1)->Arg (4)->Unit (benchmark::kMillisecond);

void BM_RestoreState (benchmark::State& state)
{
    auto project = projectWithSides ((int) state.range (0));
    auto& p = *project;
    juce::MemoryBlock block;
    // One save supplies the block for every pass, so the loop times restoring alone.
    p.getStateInformation (block);
    for (auto _ : state)
        p.setStateInformation (block.getData(), (int) block.getSize());
    state.counters["bytes"] = (double) block.getSize();
}
BENCHMARK (BM_RestoreState)->ArgName ("sides")->Arg (1)->Arg (4)->Unit (benchmark::kMillisecond);
} // namespace

GRAVORA_RATIO ("state restore over save, four 20-minute sides", "BM_RestoreState/sides:4", "BM_SaveState/sides:4");
// Save time in proportion to the number of sides would give 4 here.
GRAVORA_RATIO ("state save, four sides over one", "BM_SaveState/sides:4", "BM_SaveState/sides:1");
