#include <benchmark/benchmark.h>

#include "Ratios.h"
#include "framework/core/FloatToDoubleBridge.h"

namespace
{
constexpr int blockSize = 512;

// A stereo block into doubles and back, as every single-precision render call does;
// compared with the plain stereo copy of the pass-through benchmarks.
void BM_FloatToDoubleBridgeRoundTrip (benchmark::State& state)
{
    FloatToDoubleBridge bridge;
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
