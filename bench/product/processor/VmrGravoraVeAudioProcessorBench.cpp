#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <malloc.h>
#include <thread>
#include <unistd.h>

#include "Ratios.h"
#include "framework/core/SettingsStore.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "tools/host/RollingPlayHead.h"

namespace
{
constexpr double programmeSeconds = 2.0;
constexpr int highestMode = 2;

void setPlain (VmrGravoraVeAudioProcessor& processor, int index, double value)
{
    processor.controller.getManager().getParameter (index).setValue (false, value);
}

// Sets the quality mode as a host would reach it: 0 Eco, 1 Precise, 2 the highest mode,
// which only an offline render with the always-highest setting uses.
void setQuality (VmrGravoraVeAudioProcessor& processor, int mode)
{
    setPlain (processor, ProductParameters::Quality, std::min (mode, 1));
    if (mode == highestMode)
    {
        SettingsStore::shared().setGlobalSetting (processor.controller.settingsFile, "rendering",
                                                  "always_highest_quality", "yes");
        processor.setNonRealtime (true);
    }
}

// Does nothing in its render call: JUCE hands input and output in one buffer, so the input
// passes through. It shows what the host code alone costs.
class PassThroughProcessor final : public juce::AudioProcessor
{
public:
    PassThroughProcessor()
        : AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo())
                              .withOutput ("Output", juce::AudioChannelSet::stereo()))
    {
    }

    using AudioProcessor::processBlock;

    const juce::String getName() const override { return "Pass-through"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

// The host side, the same for every processor: prepares it, then renders blocks of stereo
// noise at a rolling transport, as a host plays back, timing each render call.
class BenchHost
{
public:
    BenchHost (juce::AudioProcessor& p, double rate, int blockSize)
        : processor (p), playHead (rate), fs (rate), block (2, blockSize), noise (2, blockSize * noiseBlocks)
    {
        juce::Random random (1);
        for (int ch = 0; ch < noise.getNumChannels(); ++ch)
            for (int i = 0; i < noise.getNumSamples(); ++i)
                noise.setSample (ch, i, 0.5f * random.nextFloat() - 0.25f);
        processor.setPlayHead (&playHead);
        processor.prepareToPlay (fs, blockSize);
    }

    // Renders the next block; returns the seconds the render call took.
    double renderBlock()
    {
        const int n = block.getNumSamples();
        for (int ch = 0; ch < block.getNumChannels(); ++ch)
            block.copyFrom (ch, 0, noise, ch, noiseStart, n);
        noiseStart = (noiseStart + n) % noise.getNumSamples();

        const auto start = std::chrono::steady_clock::now();
        processor.processBlock (block, midi);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize (block.getReadPointer (0));
        playHead.advance (n);
        return took.count();
    }

    // Renders the blocks covering the given seconds; returns the worst render call. An
    // editor's poll, when given, runs after every 40 ms of audio.
    double render (double seconds, const std::function<void()>& editorPoll = {})
    {
        double worst = 0.0;
        for (int b = blocksIn (seconds); b > 0; --b)
        {
            worst = std::max (worst, renderBlock());
            unpolledFrames += block.getNumSamples();
            if (editorPoll && unpolledFrames >= 0.04 * fs)
            {
                editorPoll();
                unpolledFrames = 0;
            }
        }
        return worst;
    }

    void seek (double seconds) { playHead.moveTo ((juce::int64) (seconds * fs)); }
    int blocksIn (double seconds) const { return (int) (seconds * fs) / block.getNumSamples(); }
    double blockSeconds() const { return block.getNumSamples() / fs; }

private:
    static constexpr int noiseBlocks = 64;

    juce::AudioProcessor& processor;
    RollingPlayHead playHead;
    double fs;
    juce::AudioBuffer<float> block, noise;
    juce::MidiBuffer midi;
    int noiseStart = 0, unpolledFrames = 0;
};

// Two seconds of noise per iteration through the host. Counters: the real-time factor of the
// whole host loop (seconds of audio per second) and the worst render call against the
// block's duration.
void measureRealtime (benchmark::State& state, juce::AudioProcessor& processor, double fs, int blockSize,
                      const std::function<void()>& editorPoll = {})
{
    BenchHost host (processor, fs, blockSize);
    double worst = 0.0;
    for (auto _ : state)
        worst = std::max (worst, host.render (programmeSeconds, editorPoll));
    const double audioSeconds = host.blocksIn (programmeSeconds) * host.blockSeconds();
    state.counters["realtime_x"] = benchmark::Counter (audioSeconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["worst_block_us"] = worst * 1e6;
    state.counters["worst_of_block_pct"] = 100.0 * worst / host.blockSeconds();
}

void setPreprocessorsAndQuality (VmrGravoraVeAudioProcessor& processor, bool preprocessors, int mode)
{
    using namespace ProductParameters;
    for (const int index : { ProcessorActive, EllipticalHPActive, ExcursionHPActive, VelocityLPActive })
        setPlain (processor, index, preprocessors ? 1.0 : 0.0);
    setQuality (processor, mode);
}

// The whole plug-in through the host's single-precision render call: host rate (argument
// 0), quality (1: 0 Eco, 1 Precise, 2 highest), block size (2), preprocessors (3: off, on).
// No editor reads the meters, as when the plug-in's window is closed.
void BM_PluginRealtime (benchmark::State& state)
{
    VmrGravoraVeAudioProcessor processor;
    setPreprocessorsAndQuality (processor, state.range (3) != 0, (int) state.range (1));
    measureRealtime (state, processor, (double) state.range (0), (int) state.range (2));
}

// What an open editor reads every 40 ms: the lathe's meters, which keeps them running.
std::function<void()> editorMeterReads (VmrGravoraVeAudioProcessor& processor)
{
    return [&processor] {
        for (const int id : ProcessorDataId::latheMeters)
            benchmark::DoNotOptimize (processor.getDataValue (id));
    };
}

// As BM_PluginRealtime with preprocessors off at 48 kHz (argument 0: quality), with an
// open editor's reads of the lathe's meters.
void BM_PluginRealtimeMetersRead (benchmark::State& state)
{
    VmrGravoraVeAudioProcessor processor;
    setPreprocessorsAndQuality (processor, false, (int) state.range (0));
    measureRealtime (state, processor, 48000.0, 512, editorMeterReads (processor));
}

// What the user hears, with the meters read every 40 ms or not (argument 0), per monitor
// (1: PickupType, 0 "Lathe: Input", 1 "Lathe: Feedbk", 2..4 the pickups) and quality (2:
// 0 Eco, 1 Precise, 2 highest), at 48 kHz in 512-frame blocks, preprocessors off and every
// defect at its default. The two meter cases of a mode run one after the other.
void BM_MonitorRealtime (benchmark::State& state)
{
    VmrGravoraVeAudioProcessor processor;
    setPreprocessorsAndQuality (processor, false, (int) state.range (2));
    setPlain (processor, ProductParameters::PickupType, (double) state.range (1));
    measureRealtime (state, processor, 48000.0, 512, state.range (0) != 0 ? editorMeterReads (processor) : std::function<void()> {});
}

// Per monitor and quality: the time with the meters read over the time without.
const bool monitorRatios = []
{
    const char* monitors[] { "Lathe: Input", "Lathe: Feedbk", "Pickup: Hifi", "Pickup: Club", "Pickup: Midfi" };
    const char* modes[] { "Eco", "Precise", "highest" };
    for (int monitor = 0; monitor < 5; ++monitor)
        for (int mode = 0; mode <= highestMode; ++mode)
        {
            const auto name = [&] (int meters) {
                return "BM_MonitorRealtime/meters:" + std::to_string (meters) + "/monitor:" + std::to_string (monitor)
                       + "/mode:" + std::to_string (mode) + "/iterations:1/repeats:3/real_time_mean";
            };
            bench::ratios().push_back ({ std::string (monitors[monitor]) + ", " + modes[mode] + ": meters read over not", name (1), name (0) });
        }
    return true;
}();

// The same host code with nothing in the plug-in: host rate (argument 0), block size (1).
void BM_PassThroughRealtime (benchmark::State& state)
{
    PassThroughProcessor processor;
    measureRealtime (state, processor, (double) state.range (0), (int) state.range (1));
}

// A Quality change dispatched on the audio thread re-prepares the engine inside a render
// call: the worst block time over the blocks after switching Eco <-> Precise at 48 kHz
// (argument 0: block size).
void BM_QualityChangeOnTheAudioThread (benchmark::State& state)
{
    VmrGravoraVeAudioProcessor processor;
    BenchHost host (processor, 48000.0, (int) state.range (0));
    // Enough blocks for the dispatch to reach every parameter in turn.
    const double secondsPerChange = host.blockSeconds() * (64 * 48 / state.range (0) + 8);
    double worst = 0.0;
    int quality = 1;
    for (auto _ : state)
    {
        quality = 1 - quality;
        setPlain (processor, ProductParameters::Quality, quality);
        worst = std::max (worst, host.render (secondsPerChange));
    }
    state.counters["worst_block_ms"] = worst * 1e3;
    state.counters["block_ms"] = host.blockSeconds() * 1e3;
}

// The worst 64-frame render call at 48 kHz (argument 0: quality 0 Eco, 1 Precise, 2 the
// highest, an offline render) while a host plays a disc of two sides, [0, 2] s and
// [3, 1203] s, in two legs: from 0.5 s for a quarter second, then a seek within side 1 to
// 1.5 s and on for a second, across 2 s, where the play head leaves side 1 and the audio
// thread switches to side 2. From the second
// iteration on, the first leg seeks back into side 1, which switches back. Counters: the
// worst block, the worst first block of a leg without a switch (a seek), the worst block
// that switched sides, the median seek and switch blocks (a busy machine's interruptions
// hit single blocks), and the block's duration.
double median (std::vector<double> v)
{
    if (v.empty())
        return 0.0;
    std::nth_element (v.begin(), v.begin() + (std::ptrdiff_t) (v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_WorstBlockThroughSeekAndSideSwitch (benchmark::State& state)
{
    struct Leg
    {
        double from, seconds;
    };
    constexpr Leg legs[] { { 0.5, 0.25 }, { 1.5, 1.0 } };

    VmrGravoraVeAudioProcessor processor;
    setQuality (processor, (int) state.range (0));
    BenchHost host (processor, 48000.0, 64);
    processor.setDataValue (ProcessorCommandId::SetProjectRange, juce::Array<juce::var> { 0.0, 2.0 });
    processor.setDataValue (ProcessorCommandId::AddSide, {});
    processor.setDataValue (ProcessorCommandId::AddSide, 3.0);

    double worst = 0.0, worstSeek = 0.0, worstSwitch = 0.0;
    std::vector<double> seekBlocks, switchBlocks;
    bool seekWithinSide = true, switchWhileRolling = true;
    for (auto _ : state)
    {
        bool seeked = false, switched = false;
        // The legs play on a host's audio thread while this, the message thread, runs its loop
        // as a host's does: a render call on the message thread would switch at once.
        std::atomic<bool> done { false };
        std::thread audio ([&]
        {
            for (const auto& leg : legs)
            {
                // A host plays in real time, which leaves the message thread ample time to
                // finish the last switch (its timer runs every 10 ms) before the next jump; the
                // legs here run many times faster, so each first waits for it.
                std::this_thread::sleep_for (std::chrono::milliseconds (30));
                host.seek (leg.from);
                for (int b = 0; b < host.blocksIn (leg.seconds); ++b)
                {
                    const int side = processor.sides.selectedSide;
                    const double took = host.renderBlock();
                    const int now = processor.sides.selectedSide;
                    worst = std::max (worst, took);
                    if (side != now)
                    {
                        worstSwitch = std::max (worstSwitch, took);
                        switchBlocks.push_back (took);
                    }
                    else if (b == 0)
                    {
                        worstSeek = std::max (worstSeek, took);
                        seekBlocks.push_back (took);
                    }
                    seeked = seeked || (b == 0 && now == 0 && processor.playheadSeconds == legs[1].from);
                    switched = switched || (b > 0 && side == 0 && now == 1);
                }
            }
            done = true;
        });
        while (! done)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (2);
        audio.join();
        seekWithinSide = seekWithinSide && seeked;
        switchWhileRolling = switchWhileRolling && switched && processor.sides.selectedSide == 1;
    }
    if (! seekWithinSide || ! switchWhileRolling)
        state.SkipWithError ("the programme did not seek within side 1 and roll into side 2");

    const double budget = host.blockSeconds();
    state.counters["worst_block_us"] = worst * 1e6;
    state.counters["seek_block_us"] = worstSeek * 1e6;
    state.counters["switch_block_us"] = worstSwitch * 1e6;
    state.counters["seek_block_median_us"] = median (seekBlocks) * 1e6;
    state.counters["switch_block_median_us"] = median (switchBlocks) * 1e6;
    state.counters["budget_us"] = budget * 1e6;
    state.counters["worst_of_budget"] = worst / budget;
}
// Bytes the heap hands out (allocated, touched or not) and the pages the process holds.
struct MemoryUse
{
    double heapBytes = 0.0, residentBytes = 0.0;

    static MemoryUse now()
    {
        const auto info = mallinfo2();
        long pages = 0, resident = 0;
        std::ifstream ("/proc/self/statm") >> pages >> resident;
        return { (double) (info.uordblks + info.hblkhd), (double) resident * (double) sysconf (_SC_PAGESIZE) };
    }
};

// One instance at 48 kHz, 512-frame blocks, per quality (argument 0: 0 Eco, 1 Precise,
// 2 highest): the time a prepareToPlay takes, and the memory the instance holds after it,
// counted from before its construction, as allocated heap and as pages touched; then the
// same once an editor has opened the microscope, which builds the groove recording.
void BM_PrepareTimeAndMemory (benchmark::State& state)
{
    double prepareSeconds = 0.0, heap = 0.0, resident = 0.0, heapOpen = 0.0, residentOpen = 0.0;
    for (auto _ : state)
    {
        const auto before = MemoryUse::now();
        auto processor = std::make_unique<VmrGravoraVeAudioProcessor>();
        setQuality (*processor, (int) state.range (0));
        const auto start = std::chrono::steady_clock::now();
        processor->prepareToPlay (48000.0, 512);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        const auto after = MemoryUse::now();
        processor->postDataValue (ProcessorCommandId::SetMicroscopeActive, true);
        const auto open = MemoryUse::now();
        prepareSeconds += took.count();
        heap = std::max (heap, after.heapBytes - before.heapBytes);
        resident = std::max (resident, after.residentBytes - before.residentBytes);
        heapOpen = std::max (heapOpen, open.heapBytes - before.heapBytes);
        residentOpen = std::max (residentOpen, open.residentBytes - before.residentBytes);
    }
    state.counters["prepare_ms"] = 1e3 * prepareSeconds / (double) state.iterations();
    state.counters["heap_MB"] = heap / 1e6;
    state.counters["resident_MB"] = resident / 1e6;
    state.counters["heap_microscope_MB"] = heapOpen / 1e6;
    state.counters["resident_microscope_MB"] = residentOpen / 1e6;
}
} // namespace

BENCHMARK (BM_PrepareTimeAndMemory)
    ->DenseRange (0, highestMode)
    ->ArgName ("mode")
    ->Iterations (3)
    ->Unit (benchmark::kMillisecond);

BENCHMARK (BM_PluginRealtime)
    ->ArgsProduct ({ { 44100, 48000, 96000 }, { 0, 1, highestMode }, { 64, 512 }, { 0, 1 } })
    ->ArgNames ({ "fs", "mode", "block", "pre" })
    ->Iterations (1)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond);

BENCHMARK (BM_PluginRealtimeMetersRead)
    ->DenseRange (0, highestMode)
    ->ArgName ("mode")
    ->Iterations (1)
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond);

// Repeated: a loaded machine's interruptions hit single runs.
BENCHMARK (BM_MonitorRealtime)
    ->ArgsProduct ({ { 0, 1 }, { 0, 1, 2, 3, 4 }, { 0, 1, highestMode } })
    ->ArgNames ({ "meters", "monitor", "mode" })
    ->Iterations (1)
    ->Repetitions (3)
    ->ReportAggregatesOnly()
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond);

BENCHMARK (BM_PassThroughRealtime)
    ->Args ({ 48000, 512 })
    ->ArgNames ({ "fs", "block" })
    ->UseRealTime()
    ->Unit (benchmark::kMillisecond);

// The plug-in's time over the host code's alone, each quality with every preprocessor on.
GRAVORA_RATIO ("Eco over pass-through, 48 kHz, 512",
               "BM_PluginRealtime/fs:48000/mode:0/block:512/pre:1/iterations:1/real_time",
               "BM_PassThroughRealtime/fs:48000/block:512/real_time");
GRAVORA_RATIO ("Precise over pass-through, 48 kHz, 512",
               "BM_PluginRealtime/fs:48000/mode:1/block:512/pre:1/iterations:1/real_time",
               "BM_PassThroughRealtime/fs:48000/block:512/real_time");
GRAVORA_RATIO ("Highest over pass-through, 48 kHz, 512",
               "BM_PluginRealtime/fs:48000/mode:2/block:512/pre:1/iterations:1/real_time",
               "BM_PassThroughRealtime/fs:48000/block:512/real_time");

BENCHMARK (BM_QualityChangeOnTheAudioThread)->Arg (64)->Arg (512)->ArgName ("block")->Iterations (4)->Unit (benchmark::kMillisecond);

// A single worst time catches the machine's own interruptions as well: repeated, the median
// is the plug-in's, the largest what a busy machine may add.
BENCHMARK (BM_WorstBlockThroughSeekAndSideSwitch)
    ->DenseRange (0, highestMode)
    ->ArgName ("mode")
    ->Iterations (3)
    ->Repetitions (5)
    ->ReportAggregatesOnly()
    ->ComputeStatistics ("max", [] (const std::vector<double>& v) { return *std::max_element (v.begin(), v.end()); })
    ->Unit (benchmark::kMillisecond);
