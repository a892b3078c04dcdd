/*
 * Times a stereo block of 512 frames through FloatToDoubleBridge and back, and two copyFrom calls
 * on a block of the same size as the yardstick. The ratio at the end divides the first by the
 * second.
 */
#include <benchmark/benchmark.h>

#include "Ratios.h"
#include "framework/core/FloatToDoubleBridge.h"

namespace
{
constexpr int blockSize = 512;

void BM_CopyStereoBlock (benchmark::State& state)
{
    juce::AudioBuffer<float> in (2, blockSize), out (2, blockSize);
    in.clear();
    for (auto _ : state)
    {
        for (int ch = 0; ch < 2; ++ch)
            out.copyFrom (ch, 0, in, ch, 0, blockSize);
        benchmark::DoNotOptimize (out.getWritePointer (0));
    }
}
BENCHMARK (BM_CopyStereoBlock);

// A stereo block into doubles and back, as every single-precision render call does;
// compared with a plain stereo copy.
void BM_FloatToDoubleBridgeRoundTrip (benchmark::State& state)
{
    FloatToDoubleBridge bridge;
    // Prepared once outside the loop, so that only load and store are timed. Each iteration loads
    // the block that the previous one stored.
    bridge.prepare (2, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    block.clear();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize (bridge.load (block, 2, 2).getReadPointer (0));
        bridge.store (block, 2);
        benchmark::DoNotOptimize (block.getWritePointer (0));
    }
}
BENCHMARK (BM_FloatToDoubleBridgeRoundTrip);

GRAVORA_RATIO ("float-to-double bridge round trip / plain stereo copy", "BM_FloatToDoubleBridgeRoundTrip",
               "BM_CopyStereoBlock");
} // namespace
