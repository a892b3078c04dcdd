/*
 * Times saving and restoring the recorded data of one disc side and sets the two against each
 * other as a ratio. Both benchmarks start from the same partly filled processor, and the restore
 * is fed the audio block a snapshot produced.
 */
#include <benchmark/benchmark.h>

#include "Ratios.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
// One side of the given minutes with every third point played.
std::unique_ptr<VmrGravoraVeAudioProcessor> makeRecordedProcessor (double minutes)
{
    auto processor = std::make_unique<VmrGravoraVeAudioProcessor>();
    processor->sides.discSides.front().end = minutes * 60.0;
    // Reconfigures the side for the end set above (20 minutes give 1200 seconds), so it comes
    // before the set is fetched and filled.
    processor->restoreSide ({}, 0);
    auto& set = processor->getCoarseSet (0);
    AudioSlotRecord record;
    record.values = { -0.5f, 0.5f, 0.1f, -0.1f, 0.2f, 0.05f };
    for (int point = 0; point < set.getPointCount(); point += 3)
        set.storePoint (point, record);
    return processor;
}

void BM_SnapshotPerSideData (benchmark::State& state)
{
    const auto processor = makeRecordedProcessor ((double) state.range (0));
    std::vector<juce::MemoryBlock> audio, levels;
    for (auto _ : state)
    {
        processor->snapshotPerSideData (audio, levels);
        benchmark::DoNotOptimize (audio.front().getData());
    }
}
BENCHMARK (BM_SnapshotPerSideData)->Arg (20)->Unit (benchmark::kMillisecond);

// Reconfigures the side, loads its input and computes its model at once.
void BM_RestoreSide (benchmark::State& state)
{
    const auto processor = makeRecordedProcessor ((double) state.range (0));
    std::vector<juce::MemoryBlock> audio, levels;
    // Taken once before the loop, so only the restore is timed.
    processor->snapshotPerSideData (audio, levels);
    for (auto _ : state)
        processor->restoreSide (audio.front(), 0);
}
BENCHMARK (BM_RestoreSide)->Arg (20)->Unit (benchmark::kMillisecond);

// The /20 in both names comes from Arg (20) and has to change with it.
GRAVORA_RATIO ("20-minute side: restore / snapshot", "BM_RestoreSide/20", "BM_SnapshotPerSideData/20");
} // namespace
