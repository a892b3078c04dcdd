#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "ThreadCpuTime.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "tools/host/RollingPlayHead.h"

namespace
{
using Clock = std::chrono::steady_clock;
constexpr int blockSize = 64;

// The blocks of a render: the worst CPU and wall time of one, and how many took longer
// than the block's time, both in seconds and counts.
struct BlockTimes
{
    double worstCpu = 0.0, worstWall = 0.0, totalCpu = 0.0;
    int cpuOver = 0, wallOver = 0, blocks = 0;
    int worstCpuBlock = -1; // counted from the render's first

    void add (double cpu, double wall, double blockSeconds)
    {
        if (cpu > worstCpu)
            worstCpuBlock = blocks;
        ++blocks;
        totalCpu += cpu;
        worstCpu = std::max (worstCpu, cpu);
        worstWall = std::max (worstWall, wall);
        cpuOver += cpu > blockSeconds ? 1 : 0;
        wallOver += wall > blockSeconds ? 1 : 0;
    }
};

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

    // Renders the blocks of the given seconds, each at its time; beforeBlock (the block's
    // number) runs inside each block's time on this thread, as a host's automation does,
    // afterBlock after it, where output() holds the block rendered.
    BlockTimes render (double seconds, const std::function<void (int)>& beforeBlock = {},
                       const std::function<void (int)>& afterBlock = {})
    {
        BlockTimes times;
        auto due = Clock::now();
        const int blocks = (int) (seconds / blockSeconds);
        for (int b = 0; b < blocks; ++b)
        {
            std::this_thread::sleep_until (due);
            const auto start = Clock::now();
            const double cpuStart = bench::threadCpuSeconds();
            if (beforeBlock)
                beforeBlock (b);
            fillBlock();
            {
                const auto asked = Clock::now();
                const juce::ScopedLock lock (processor.getCallbackLock());
                const std::chrono::duration<double> waited = Clock::now() - asked;
                worstWait = std::max (worstWait, waited.count());
                if (hostBypass)
                    processor.processBlockBypassed (block, midi);
                else
                    processor.processBlock (block, midi);
            }
            playHead.advance (blockSize);
            const std::chrono::duration<double> took = Clock::now() - start;
            times.add (bench::threadCpuSeconds() - cpuStart, took.count(), blockSeconds);
            if (afterBlock)
                afterBlock (b);
            due += std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (blockSeconds));
        }
        benchmark::DoNotOptimize (block.getReadPointer (0));
        return times;
    }

    const juce::AudioBuffer<float>& output() const { return block; }

    const double blockSeconds;
    // The longest a block waited for the callback lock that another thread held.
    double worstWait = 0.0;
    // Renders as a host's bypass does (JUCE's processBlockBypassed).
    bool hostBypass = false;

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

// Runs audio on a thread of its own while this (the message) thread runs its loop, calling
// onMessages (when given) between the loop's turns of about a millisecond.
void whileMessagesRun (const std::function<void()>& audio, const std::function<void()>& onMessages = {})
{
    std::atomic<bool> done { false };
    std::thread thread ([&] {
        audio();
        done = true;
    });
    while (! done)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (onMessages ? 1 : 5);
        if (onMessages)
            onMessages();
    }
    thread.join();
}

Parameter& parameterOf (VmrGravoraVeAudioProcessor& processor, int index)
{
    return processor.controller.getManager().getParameter (index);
}

// Sets parameter index to plain value as host automation does.
void automate (VmrGravoraVeAudioProcessor& processor, int index, double value)
{
    auto& changed = parameterOf (processor, index);
    changed.setNormalisedValue (false, Parameter::allChanges & ~Parameter::hostChange, changed.valueToNormalised (value));
}

// Best of the repetitions: the run least disturbed by the machine's other work.
double best (const std::vector<double>& v)
{
    return v.empty() ? 0.0 : *std::min_element (v.begin(), v.end());
}

// Automation of parameter (argument 0) from plain value argument 1, at which the processor is
// prepared, to argument 2 at rate argument 3 on a disc of argument 4 sides (each re-ranged
// at a hand-over to another quality), as a host's audio thread sets it between two
// blocks after a second of playback, followed by 1.5 s (the new model, where the change asks
// for one, is handed over within that). Counters, each against the block's time: the worst
// block's audio-thread CPU time through the change (cpu_of_block) and its wall time
// (wall_of_block), the worst CPU time of the second before, and the longest a block waited
// through the change for the callback lock held by another thread (the goal for a block
// through the change: under half its time at 48 kHz, within it at 96 and 192 kHz).
void BM_AutomationWorstBlock (benchmark::State& state)
{
    const int index = (int) state.range (0);
    const double from = (double) state.range (1), to = (double) state.range (2);
    const double fs = (double) state.range (3);
    const int sides = (int) state.range (4);
    double blockSeconds = 0.0, worstWait = 0.0;
    BlockTimes before, through;
    for (auto _ : state)
    {
        VmrGravoraVeAudioProcessor processor;
        state.SetLabel (parameterOf (processor, index).getID().toStdString());
        // The first addition makes the one implicit side explicit.
        for (int added = 0; sides > 1 && added < sides; ++added)
            processor.setDataValue (ProcessorCommandId::AddSide, 0.0);
        automate (processor, index, from);
        PacedHost host (processor, fs);
        blockSeconds = host.blockSeconds;
        whileMessagesRun ([&] {
            host.render (0.5);
            before = host.render (1.0);
            host.worstWait = 0.0;
            through = host.render (1.5, [&] (int b) {
                if (b == 0)
                    automate (processor, index, to);
            });
            worstWait = host.worstWait;
        });
    }
    state.counters["cpu_us"] = through.worstCpu * 1e6;
    state.counters["cpu_of_block"] = through.worstCpu / blockSeconds;
    state.counters["wall_of_block"] = through.worstWall / blockSeconds;
    state.counters["before_cpu_of_block"] = before.worstCpu / blockSeconds;
    state.counters["lock_wait_us"] = worstWait * 1e6;
}

// The host's bypass for half a second after 1.5 s of playback at rate argument 0, the
// Hifi pickup playing: counted as BM_AutomationWorstBlock counts, over the blocks into
// the bypass (through) and out of it (back), where the cut starts afresh.
void BM_HostBypassWorstBlock (benchmark::State& state)
{
    const double fs = (double) state.range (0);
    double blockSeconds = 0.0;
    BlockTimes before, through, back;
    for (auto _ : state)
    {
        VmrGravoraVeAudioProcessor processor;
        automate (processor, ProductParameters::PickupType, 2.0);
        PacedHost host (processor, fs);
        blockSeconds = host.blockSeconds;
        whileMessagesRun ([&] {
            host.render (0.5);
            before = host.render (1.0);
            host.hostBypass = true;
            through = host.render (0.5);
            host.hostBypass = false;
            back = host.render (1.5);
        });
    }
    state.counters["before_cpu_of_block"] = before.worstCpu / blockSeconds;
    state.counters["through_cpu_of_block"] = through.worstCpu / blockSeconds;
    state.counters["back_cpu_of_block"] = back.worstCpu / blockSeconds;
    state.counters["back_blocks_over"] = back.cpuOver;
}

// Plain values that a stress change of kind (argument 0) cycles through: 0 Pickup Type,
// 1 Quality, 2 Disc Speed; 3 interleaves the three, one change of each in turn.
struct StressChange
{
    int index;
    double value;
};

StressChange stressChange (int kind, int k)
{
    using namespace ProductParameters;
    if (kind == 3)
        return stressChange (k % 3, k / 3);
    if (kind == 0)
        return { PickupType, (double) ((k + 1) % 5) };
    if (kind == 1)
        return { Quality, (double) ((k + 1) % 2 == 0 ? 1 : 0) };
    return { DiscSpeedRPM, (double) ((k + 1) % 5) };
}

// Changes of kind (argument 0) every 50 ms for 5 s at rate argument 1 as a host's automation
// makes them, after a second of playback, and 0.5 s after; kind 4 selects the factory
// programs in turn from the second, as a host's program change on its message thread does
// (each but Default plays the preprocessors, at other corners and speeds).
// Counters: the blocks from the first change on whose audio-thread CPU time (blocks_over) or
// wall time (wall_over) passed the block's time, and the worst block's CPU time against the
// block's.
void BM_ChangeStress (benchmark::State& state)
{
    const int kind = (int) state.range (0);
    const double fs = (double) state.range (1);
    constexpr double changeSeconds = 0.05, stressSeconds = 5.0;
    constexpr int presetKind = 4;
    double blockSeconds = 0.0;
    BlockTimes through;
    for (auto _ : state)
    {
        VmrGravoraVeAudioProcessor processor;
        PacedHost host (processor, fs);
        blockSeconds = host.blockSeconds;
        const int blocksPerChange = (int) std::lround (changeSeconds / blockSeconds);
        const int changes = (int) std::lround (stressSeconds / changeSeconds);
        std::atomic<int> programsAsked { 0 };
        int programsMade = 0;
        whileMessagesRun (
            [&] {
                host.render (1.0);
                through = host.render (stressSeconds + 0.5, [&] (int b) {
                    if (b % blocksPerChange != 0 || b / blocksPerChange >= changes)
                        return;
                    if (kind == presetKind)
                    {
                        ++programsAsked;
                        return;
                    }
                    const auto change = stressChange (kind, b / blocksPerChange);
                    automate (processor, change.index, change.value);
                });
            },
            [&] {
                for (; programsMade < programsAsked; ++programsMade)
                    processor.setCurrentProgram ((programsMade + 1) % ProductParameters::factorySlotCount);
            });
    }
    static const char* const kinds[] { "PickupType", "Quality", "DiscSpeedRPM", "interleaved", "FactoryPrograms" };
    state.SetLabel (kinds[kind]);
    state.counters["blocks_over"] = through.cpuOver;
    state.counters["wall_over"] = through.wallOver;
    state.counters["cpu_of_block"] = through.worstCpu / blockSeconds;
}

// A quality or speed change (parameter argument 0 from plain value argument 1, at which the
// processor is prepared, to argument 2) at rate argument 3, made by the host's automation
// after a second of playback. Counters, in ms from the change: when the output has faded out
// (silent_ms), when the new model took over (handed_over_ms) and when the silence ends
// (back_ms); and from then, how long the output takes to come back within 2 % of its level
// before the change (fade_in_ms: the hand-over fades last 50 ms). A block's peak stands for
// the level: the tone's period is under two blocks.
void BM_HandOverTiming (benchmark::State& state)
{
    const int index = (int) state.range (0);
    const double from = (double) state.range (1), to = (double) state.range (2);
    const double fs = (double) state.range (3);
    double blockMs = 0.0;
    int silent = -1, handedOver = -1, back = -1, full = -1;
    for (auto _ : state)
    {
        VmrGravoraVeAudioProcessor processor;
        state.SetLabel (parameterOf (processor, index).getID().toStdString());
        automate (processor, index, from);
        PacedHost host (processor, fs);
        blockMs = host.blockSeconds * 1e3;
        std::vector<float> levels;
        levels.reserve ((std::size_t) (3.0 / host.blockSeconds));
        float steady = 0.0f;
        const LatheModel* playing = nullptr;
        handedOver = -1;
        whileMessagesRun ([&] {
            host.render (0.9);
            host.render (0.1, {}, [&] (int) { steady = std::max (steady, host.output().getMagnitude (0, 0, blockSize)); });
            host.render (
                2.5,
                [&] (int b) {
                    if (b == 0)
                    {
                        playing = processor.engine.model.get();
                        automate (processor, index, to);
                    }
                },
                [&] (int b) {
                    levels.push_back (host.output().getMagnitude (0, 0, blockSize));
                    if (handedOver < 0 && processor.engine.model.get() != playing)
                        handedOver = b;
                });
        });
        const auto firstFrom = [&levels] (int start, auto&& holds) {
            for (int b = std::max (start, 0); b < (int) levels.size(); ++b)
                if (holds (levels[(std::size_t) b]))
                    return b;
            return -1;
        };
        silent = firstFrom (0, [&] (float x) { return x < 1e-3f * steady; });
        back = silent < 0 ? -1 : firstFrom (silent, [&] (float x) { return x >= 1e-3f * steady; });
        full = back < 0 ? -1 : firstFrom (back, [&] (float x) { return x >= 0.98f * steady; });
    }
    // -1 where it never happened within the 2.5 s.
    const auto ms = [blockMs] (int b) { return b < 0 ? -1.0 : b * blockMs; };
    state.counters["silent_ms"] = ms (silent);
    state.counters["handed_over_ms"] = ms (handedOver);
    state.counters["back_ms"] = ms (back);
    state.counters["fade_in_ms"] = full < 0 ? -1.0 : (full - back) * blockMs;
}

// Steady playback of factory program argument 0 (0 is Default, the only one without the
// preprocessors) at rate argument 1, with no change: 1 s to settle, then 5 s timed.
// Counters against the block's time: the worst block's audio-thread CPU time
// (cpu_of_block), the mean (mean_cpu_of_block), and the blocks whose CPU time passed it
// (blocks_over).
void BM_SteadyPresetBlocks (benchmark::State& state)
{
    const int program = (int) state.range (0);
    const double fs = (double) state.range (1);
    constexpr double steadySeconds = 5.0;
    double blockSeconds = 0.0;
    BlockTimes steady;
    for (auto _ : state)
    {
        VmrGravoraVeAudioProcessor processor;
        processor.setCurrentProgram (program);
        state.SetLabel (processor.getProgramName (program).toStdString());
        PacedHost host (processor, fs);
        blockSeconds = host.blockSeconds;
        whileMessagesRun ([&] {
            host.render (1.0);
            steady = host.render (steadySeconds);
        });
    }
    state.counters["cpu_of_block"] = steady.worstCpu / blockSeconds;
    state.counters["mean_cpu_of_block"] = steady.totalCpu / steady.blocks / blockSeconds;
    state.counters["blocks_over"] = steady.cpuOver;
}

// Two sides, side A at 33 1/3 rpm and side B at 45 (argument 0: 1 for the reverse), the
// Hifi pickup following the host's play head, side B from 3.5 s of a paced real-time render
// at rate argument 1. Counted as BM_SteadyPresetBlocks counts, from a second before the
// boundary to 2.5 s after it: the next side's model takes over ahead of the boundary while
// the side left plays its tail out.
void BM_SideBoundaryBlocks (benchmark::State& state)
{
    using namespace ProductParameters;
    const bool reverse = state.range (0) != 0;
    const double fs = (double) state.range (1);
    constexpr double boundary = 3.5;
    double blockSeconds = 0.0;
    BlockTimes crossing;
    for (auto _ : state)
    {
        VmrGravoraVeAudioProcessor processor;
        const auto set = [&processor] (int index, double value) {
            parameterOf (processor, index).setValue (false, value);
            processor.updateAllDspParameters();
            processor.updateAllDspParameters();
        };
        set (HostPlayHeadSync, 1.0);
        set (PickupType, 2.0);
        set (ReportPreviewLatency, 1.0);
        processor.setDataValue (ProcessorCommandId::SetProjectRange, juce::Array<juce::var> { 0.0, boundary });
        set (DiscSpeedRPM, reverse ? 1.0 : 0.0);
        processor.setDataValue (ProcessorCommandId::AddSide, boundary);
        processor.setDataValue (ProcessorCommandId::SelectSide, 1);
        set (DiscSpeedRPM, reverse ? 0.0 : 1.0);
        processor.setDataValue (ProcessorCommandId::SelectSide, 0);
        PacedHost host (processor, fs);
        blockSeconds = host.blockSeconds;
        whileMessagesRun ([&] {
            host.render (boundary - 1.0);
            crossing = host.render (3.5);
        });
        state.SetLabel (processor.sides.selectedSide.load() == 1 ? "side B reached" : "side B not reached");
    }
    state.counters["cpu_of_block"] = crossing.worstCpu / blockSeconds;
    state.counters["worst_after_boundary_ms"] = (crossing.worstCpuBlock * blockSeconds - 1.0) * 1e3;
    state.counters["mean_cpu_of_block"] = crossing.totalCpu / crossing.blocks / blockSeconds;
    state.counters["blocks_over"] = crossing.cpuOver;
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
                worstBlock = std::max (worstBlock, host.render (0.1).worstWall);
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

// Each change both ways, at 48, 96 and 192 kHz: Quality to Eco, DiscSpeed to 45, Groove Width
// to Deep, Pitch Mode to Fixed, Imperial Distances on, HP Slope to 24 dB/Oct, Report Preview
// Latency on, Pickup Type to Club, Host Playhead Sync off, Lathe Active off, EE Freq to
// 120 Hz, EE Slope to 6 dB/Oct, and back; Quality also on a disc of the most sides.
void parameterChanges (benchmark::internal::Benchmark* bench)
{
    using namespace ProductParameters;
    struct Change
    {
        int index, from, to;
    };
    const Change changes[] { { Quality, 1, 0 },           { DiscSpeedRPM, 0, 1 },         { GrooveWidthPreset, 0, 1 },
                             { PitchModePreset, 0, 1 },   { ImperialDistances, 0, 1 },    { HPSlope, 1, 2 },
                             { ReportPreviewLatency, 0, 1 }, { PickupType, 0, 3 },        { HostPlayHeadSync, 1, 0 },
                             { LatheActive, 1, 0 },       { EllipticalHPFreq, 100, 120 }, { EllipticalHPSlope, 2, 1 } };
    for (const int rate : { 48000, 96000, 192000 })
    {
        for (const auto& c : changes)
        {
            bench->Args ({ c.index, c.from, c.to, rate, 1 });
            bench->Args ({ c.index, c.to, c.from, rate, 1 });
        }
        bench->Args ({ Quality, 1, 0, rate, VmrGravoraVeAudioProcessor::maximumSideCount });
        bench->Args ({ Quality, 0, 1, rate, VmrGravoraVeAudioProcessor::maximumSideCount });
    }
}

// Disc Speed 33 1/3 -> 45 and back, Quality Precise -> Eco and back, at 48, 96 and 192 kHz.
void handOverChanges (benchmark::internal::Benchmark* bench)
{
    using namespace ProductParameters;
    for (const int rate : { 48000, 96000, 192000 })
        for (const int index : { (int) DiscSpeedRPM, (int) Quality })
        {
            const int a = index == Quality ? 1 : 0, b = 1 - a;
            bench->Args ({ index, a, b, rate });
            bench->Args ({ index, b, a, rate });
        }
}

void stressKinds (benchmark::internal::Benchmark* bench)
{
    for (const int rate : { 48000, 96000, 192000 })
        for (int kind = 0; kind < 5; ++kind)
            bench->Args ({ kind, rate });
}

void boundaryCrossings (benchmark::internal::Benchmark* bench)
{
    for (const int rate : { 48000, 96000, 192000 })
        for (const int reverse : { 0, 1 })
            bench->Args ({ reverse, rate });
}

void factoryPrograms (benchmark::internal::Benchmark* bench)
{
    for (const int rate : { 48000, 96000, 192000 })
        for (int program = 0; program < ProductParameters::factorySlotCount; ++program)
            bench->Args ({ program, rate });
}

// Run as a host runs its audio thread (chrt -f 70); each figure is the best of three runs.
BENCHMARK (BM_AutomationWorstBlock)
    ->Apply (parameterChanges)
    ->ArgNames ({ "index", "from", "to", "rate", "sides" })
    ->Iterations (1)
    ->Repetitions (3)
    ->ComputeStatistics ("best", best)
    ->ReportAggregatesOnly (true)
    ->Unit (benchmark::kMillisecond);

BENCHMARK (BM_HandOverTiming)
    ->Apply (handOverChanges)
    ->ArgNames ({ "index", "from", "to", "rate" })
    ->Iterations (1)
    ->Repetitions (3)
    ->ComputeStatistics ("best", best)
    ->ReportAggregatesOnly (true)
    ->Unit (benchmark::kMillisecond);

BENCHMARK (BM_ChangeStress)
    ->Apply (stressKinds)
    ->ArgNames ({ "kind", "rate" })
    ->Iterations (1)
    ->Repetitions (3)
    ->ComputeStatistics ("best", best)
    ->ReportAggregatesOnly (true)
    ->Unit (benchmark::kMillisecond);

BENCHMARK (BM_SteadyPresetBlocks)
    ->Apply (factoryPrograms)
    ->ArgNames ({ "program", "rate" })
    ->Iterations (1)
    ->Repetitions (3)
    ->ComputeStatistics ("best", best)
    ->ReportAggregatesOnly (true)
    ->Unit (benchmark::kMillisecond);

BENCHMARK (BM_ProgramChangeCost)->Iterations (1)->Unit (benchmark::kMillisecond);

BENCHMARK (BM_HostBypassWorstBlock)
    ->Arg (48000)
    ->Arg (96000)
    ->Arg (192000)
    ->ArgName ("rate")
    ->Iterations (1)
    ->Repetitions (3)
    ->ComputeStatistics ("best", best)
    ->ReportAggregatesOnly (true)
    ->Unit (benchmark::kMillisecond);

BENCHMARK (BM_SideBoundaryBlocks)
    ->Apply (boundaryCrossings)
    ->ArgNames ({ "reverse", "rate" })
    ->Iterations (1)
    ->Repetitions (3)
    ->ComputeStatistics ("best", best)
    ->ReportAggregatesOnly (true)
    ->Unit (benchmark::kMillisecond);
