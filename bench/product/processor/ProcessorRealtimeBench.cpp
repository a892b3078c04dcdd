// A processor driven as a host drives the plug-in: 48 kHz stereo over white noise.
// The real-time factor counter is seconds of audio per second of processing; the worst
// block counter is the slowest single block, the figure a host's deadline meets.
#include <benchmark/benchmark.h>

#include <chrono>

#include "product/processor/PassThroughProcessor.h"

namespace
{
constexpr double sampleRate = 48000.0;

juce::AudioBuffer<float> noiseBlock (int frames)
{
    juce::AudioBuffer<float> buffer (2, frames);
    juce::Random random (48);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (ch, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

// Real-time factor at 512-frame blocks.
void runRealtimeFactor (benchmark::State& state, juce::AudioProcessor& processor)
{
    constexpr int blockSize = 512;
    processor.prepareToPlay (sampleRate, blockSize);
    const auto input = noiseBlock (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (auto _ : state)
    {
        buffer.makeCopyOf (input, true);
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getWritePointer (0));
    }
    state.counters["realtime_factor"] =
        benchmark::Counter ((double) state.iterations() * blockSize / sampleRate, benchmark::Counter::kIsRate);
    processor.releaseResources();
}

// The slowest of ten seconds of 64-frame blocks; beforeBlock may change what the
// processor meets at a given block (a seek, a side switch).
template <typename BeforeBlock>
void runWorstBlock (benchmark::State& state, juce::AudioProcessor& processor, BeforeBlock&& beforeBlock)
{
    constexpr int blockSize = 64;
    constexpr int blocks = (int) (10.0 * sampleRate / blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    const auto input = noiseBlock (blockSize);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    double worstSeconds = 0.0;
    for (auto _ : state)
    {
        for (int b = 0; b < blocks; ++b)
        {
            beforeBlock (b);
            buffer.makeCopyOf (input, true);
            const auto started = std::chrono::steady_clock::now();
            processor.processBlock (buffer, midi);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
            worstSeconds = std::max (worstSeconds, took.count());
        }
    }
    state.counters["worst_block_us"] = worstSeconds * 1.0e6;
    state.counters["block_budget_us"] = blockSize / sampleRate * 1.0e6;
    processor.releaseResources();
}

void BM_PassThroughRealtimeFactor (benchmark::State& state)
{
    PassThroughProcessor processor;
    runRealtimeFactor (state, processor);
}
BENCHMARK (BM_PassThroughRealtimeFactor);

void BM_PassThroughWorstBlock64 (benchmark::State& state)
{
    PassThroughProcessor processor;
    runWorstBlock (state, processor, [] (int) {});
}
BENCHMARK (BM_PassThroughWorstBlock64)->Iterations (1)->Unit (benchmark::kMillisecond);
} // namespace
