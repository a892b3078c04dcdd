/*
 * Times a 512-frame stereo block through PassThroughProcessor with its trim set, against a bare
 * two-channel copy of that size as the yardstick.
 */
#include <benchmark/benchmark.h>

#include "Ratios.h"
#include "product/processor/PassThroughProcessor.h"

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
        // Nothing reads the copy, so without this the compiler could drop it.
        benchmark::DoNotOptimize (out.getWritePointer (0));
    }
}
BENCHMARK (BM_CopyStereoBlock);

void BM_PassThroughTrimmedBlock (benchmark::State& state)
{
    PassThroughProcessor processor;
    // Matched by name: after a rename the trim would silently keep its default. getValueForText
    // gives the normalised value the setter takes.
    for (auto* p : processor.getParameters())
        if (p->getName (64) == "InputTrim")
            p->setValueNotifyingHost (p->getValueForText ("-6"));
    processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getWritePointer (0));
    }
}
BENCHMARK (BM_PassThroughTrimmedBlock);

// Both strings must match the registered function names.
GRAVORA_RATIO ("pass-through block / plain stereo copy", "BM_PassThroughTrimmedBlock", "BM_CopyStereoBlock");
} // namespace
