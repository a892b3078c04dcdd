#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "framework/core/SettingsStore.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
constexpr double programmeSeconds = 2.0;
constexpr int highestMode = 2;

void setPlain (VmrGravoraVeAudioProcessor& processor, int index, double value)
{
    processor.controller.getManager().getParameter (index).setValue (false, value);
}

// The whole plug-in through the host's single-precision render call over two seconds of a
// two-tone programme: host rate (argument 0), quality (1: 0 Eco, 1 Precise, 2 the highest
// mode of an offline render), block size (2), preprocessors (3: off, on). Counters: the
// real-time factor and the worst block time against the block's duration.
void BM_PluginRealtime (benchmark::State& state)
{
    const double fs = (double) state.range (0);
    const int mode = (int) state.range (1), blockSize = (int) state.range (2);
    const bool preprocessors = state.range (3) != 0;

    VmrGravoraVeAudioProcessor processor;
    using namespace ProductParameters;
    setPlain (processor, Quality, std::min (mode, 1));
    for (const int index : { ProcessorActive, EllipticalHPActive, ExcursionHPActive, VelocityLPActive })
        setPlain (processor, index, preprocessors ? 1.0 : 0.0);
    if (mode == highestMode)
    {
        SettingsStore::shared().setGlobalSetting (processor.controller.settingsFile, "rendering",
                                                  "always_highest_quality", "yes");
        processor.setNonRealtime (true);
    }
    processor.prepareToPlay (fs, blockSize);

    const int blocks = (int) (programmeSeconds * fs) / blockSize;
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;
    double total = 0.0, worst = 0.0;
    std::int64_t frame = 0;
    for (auto _ : state)
    {
        for (int b = 0; b < blocks; ++b)
        {
            for (int i = 0; i < blockSize; ++i, ++frame)
            {
                const double t = (double) frame / fs;
                block.setSample (0, i, (float) (0.3 * std::sin (2.0 * M_PI * 220.0 * t)));
                block.setSample (1, i, (float) (0.2 * std::sin (2.0 * M_PI * 3300.0 * t)));
            }
            const auto start = std::chrono::steady_clock::now();
            processor.processBlock (block, midi);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            total += took.count();
            worst = std::max (worst, took.count());
        }
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }
    const double blockSeconds = blockSize / fs;
    state.counters["realtime_x"] = blocks * blockSeconds * (double) state.iterations() / total;
    state.counters["worst_block_us"] = worst * 1e6;
    state.counters["worst_of_block_pct"] = 100.0 * worst / blockSeconds;
}

// A Quality change dispatched on the audio thread re-prepares the engine inside a render
// call: the worst block time over the blocks after switching Eco <-> Precise at 48 kHz
// (argument 0: block size).
void BM_QualityChangeOnTheAudioThread (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    VmrGravoraVeAudioProcessor processor;
    processor.prepareToPlay (48000.0, blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    block.clear();
    juce::MidiBuffer midi;
    // Enough blocks for the dispatch to reach every parameter in turn.
    const int blocksPerChange = 64 * 48 / blockSize + 8;
    double worst = 0.0;
    int quality = 1;
    for (auto _ : state)
    {
        quality = 1 - quality;
        setPlain (processor, ProductParameters::Quality, quality);
        for (int b = 0; b < blocksPerChange; ++b)
        {
            const auto start = std::chrono::steady_clock::now();
            processor.processBlock (block, midi);
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            worst = std::max (worst, took.count());
        }
    }
    state.counters["worst_block_ms"] = worst * 1e3;
    state.counters["block_ms"] = blockSize / 48.0;
}
} // namespace

BENCHMARK (BM_PluginRealtime)
    ->ArgsProduct ({ { 44100, 48000, 96000 }, { 0, 1, highestMode }, { 64, 512 }, { 0, 1 } })
    ->ArgNames ({ "fs", "mode", "block", "pre" })
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);

BENCHMARK (BM_QualityChangeOnTheAudioThread)->Arg (64)->Arg (512)->ArgName ("block")->Iterations (4)->Unit (benchmark::kMillisecond);
