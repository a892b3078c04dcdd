#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>

#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "tools/host/RollingPlayHead.h"

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int blockSize = 64;

// A host's audio thread at rate fs in 64-frame blocks, paced as a sound card paces it, each
// render call under the processor's callback lock as JUCE's wrappers take it: a lock that
// another thread holds makes the block late as it would in a host. A block's time runs from
// its start to the end of its render call.
class PacedHost
{
public:
    PacedHost (VmrGravoraVeAudioProcessor& p, double fs)
        : blockSeconds (blockSize / fs), processor (p), playHead (fs), block (2, blockSize)
    {
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (fs, blockSize);
    }

    // Renders the blocks of the given seconds, each at its time, running beforeFirst before
    // the first one on this thread; returns the worst block.
    double render (double seconds, const std::function<void()>& beforeFirst = {})
    {
        double worst = 0.0;
        auto due = Clock::now();
        if (beforeFirst)
            beforeFirst();
        for (int b = (int) (seconds / blockSeconds); b > 0; --b)
        {
            std::this_thread::sleep_until (due);
            const auto start = Clock::now();
            fillBlock();
            {
                const auto asked = Clock::now();
                const juce::ScopedLock lock (processor.getCallbackLock());
                const std::chrono::duration<double> waited = Clock::now() - asked;
                worstWait = std::max (worstWait, waited.count());
                processor.processBlock (block, midi);
            }
            playHead.advance (blockSize);
            const std::chrono::duration<double> took = Clock::now() - start;
            worst = std::max (worst, took.count());
            due += std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSeconds));
        }
        benchmark::DoNotOptimize (block.getReadPointer (0));
        return worst;
    }

    const double blockSeconds;
    // The longest a block waited for the callback lock that another thread held.
    double worstWait = 0.0;

private:
    void fillBlock()
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < blockSize; ++j)
                block.setSample (ch, j, 0.3f * (float) std::sin (0.05 * (double) (rendered + j) + ch));
        rendered += blockSize;
    }

    VmrGravoraVeAudioProcessor& processor;
    RollingPlayHead playHead;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    std::int64_t rendered = 0;
};

// Runs audio on a thread of its own while this (the message) thread runs its loop.
void whileMessagesRun (const std::function<void()>& audio)
{
    std::atomic<bool> done { false };
    std::thread thread ([&] {
        audio();
        done = true;
    });
    while (! done)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    thread.join();
}

Parameter& parameterOf (VmrGravoraVeAudioProcessor& processor, int index)
{
    return processor.controller.getManager().getParameter (index);
}

// Automation of parameter (argument 0) from its default to plain value (argument 1) at rate
// argument 2 as a host's audio thread sets it between two blocks, after a second of playback,
// followed by 1.5 s (the new model, where the change asks for one, is handed over within
// that). Counters: the worst block through the change and the worst of the second before it,
// each against the block's time, and the longest a block waited through the change for the
// callback lock held by another thread (the goal for a block through the change: under half
// its time at 48 kHz, within it at 96 and 192 kHz).
void BM_AutomationWorstBlock (benchmark::State& state)
{
    const int index = (int) state.range (0);
    const double value = (double) state.range (1);
    const double fs = (double) state.range (2);
    double blockSeconds = 0.0;
    double worstBefore = 0.0, worstThrough = 0.0, worstWait = 0.0;
    for (auto _ : state)
    {
        VmrGravoraVeAudioProcessor processor;
        state.SetLabel (parameterOf (processor, index).getID().toStdString());
        PacedHost host (processor, fs);
        blockSeconds = host.blockSeconds;
        whileMessagesRun ([&] {
            host.render (0.5);
            worstBefore = host.render (1.0);
            auto& changed = parameterOf (processor, index);
            host.worstWait = 0.0;
            worstThrough = host.render (1.5, [&] {
                changed.setNormalisedValue (false, Parameter::allChanges & ~Parameter::hostChange,
                                            changed.valueToNormalised (value));
            });
            worstWait = host.worstWait;
        });
    }
    state.counters["worst_block_us"] = worstThrough * 1e6;
    state.counters["lock_wait_us"] = worstWait * 1e6;
    state.counters["of_block"] = worstThrough / blockSeconds;
    state.counters["before_of_block"] = worstBefore / blockSeconds;
}

// The host's program changes on the message thread (alternately the first and second
// factory programs, which differ in disc speed) every 300 ms while the audio thread plays.
// Counters: the worst and the mean message-thread time of a change (ms) and the worst
// block meanwhile against the block's 1.33 ms.
void BM_ProgramChangeCost (benchmark::State& state)
{
    constexpr int changes = 10;
    double worstChange = 0.0, totalChange = 0.0, worstBlock = 0.0, blockSeconds = 0.0;
    for (auto _ : state)
    {
        VmrGravoraVeAudioProcessor processor;
        PacedHost host (processor, 48000.0);
        blockSeconds = host.blockSeconds;
        std::atomic<bool> playing { true };
        std::thread audio ([&] {
            while (playing)
                worstBlock = std::max (worstBlock, host.render (0.1));
        });
        for (int i = 0; i < changes; ++i)
        {
            juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
            const auto start = Clock::now();
            processor.setCurrentProgram ((i + 1) % 2);
            const std::chrono::duration<double> took = Clock::now() - start;
            worstChange = std::max (worstChange, took.count());
            totalChange += took.count();
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (500);
        playing = false;
        audio.join();
    }
    state.counters["worst_change_ms"] = worstChange * 1e3;
    state.counters["mean_change_ms"] = totalChange * 1e3 / (changes * (double) state.iterations());
    state.counters["worst_block_of_block"] = worstBlock / blockSeconds;
}
} // namespace

// Quality to Eco, DiscSpeed to 45, Groove Width to Deep, Pitch Mode to Fixed, Imperial
// Distances on, HP Slope to 24 dB/Oct, Report Preview Latency on, Pickup Type to Club, Host
// Playhead Sync on, EE Freq to 120 Hz; each at 48, 96 and 192 kHz.
void parameterChanges (benchmark::internal::Benchmark* bench)
{
    using namespace ProductParameters;
    const std::pair<int, int> changes[] { { Quality, 0 },           { DiscSpeedRPM, 1 },         { GrooveWidthPreset, 1 },
                                          { PitchModePreset, 1 },   { ImperialDistances, 1 },    { HPSlope, 2 },
                                          { ReportPreviewLatency, 1 }, { PickupType, 3 },       { HostPlayHeadSync, 1 },
                                          { EllipticalHPFreq, 120 } };
    for (const int rate : { 48000, 96000, 192000 })
        for (const auto& [index, value] : changes)
            bench->Args ({ index, value, rate });
}

BENCHMARK (BM_AutomationWorstBlock)
    ->Apply (parameterChanges)
    ->ArgNames ({ "index", "value", "rate" })
    ->Iterations (1)
    ->Unit (benchmark::kMillisecond);

BENCHMARK (BM_ProgramChangeCost)->Iterations (1)->Unit (benchmark::kMillisecond);
