/*
 * Compares ExternalXml with JUCE's parser in two ways: by the slowest of six hostile texts and by
 * the throughput on two large valid ones. JUCE's parser meets the hostile texts in forked children
 * with a time limit, while ExternalXml runs in the benchmark's own process. The hostile runs
 * report manual time, so building their texts is not counted. The large texts are built once, on
 * first use and before the timed loop, and both parsers get the same string.
 */
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Ratios.h"
#include "framework/core/ExternalXml.h"
#include "framework/core/LocalDataFile.h"
#include "framework/core/StateChunk.h"
#include "support/HostileXml.h"

namespace
{
using Clock = std::chrono::steady_clock;

struct Hostile
{
    const char* name;
    juce::String text;
};

// The texts that attacked JUCE's parser directly, each about `bytes` long.
std::vector<Hostile> hostileTexts (size_t bytes)
{
    return { { "entityInAttribute", hostilexml::entityInAttribute (bytes) },
             { "entityInContent", hostilexml::entityInContent (bytes) },
             { "ampersandFlood", hostilexml::ampersandFlood (bytes) },
             { "deepNesting", hostilexml::deepNesting (bytes) },
             { "unquotedThenDeep", hostilexml::unquotedThenDeep (bytes) },
             { "manyAttributes", hostilexml::manyAttributes (bytes) } };
}

// Runs parse in a child process, so that a hang is cut off at the timeout and a stack
// overflow ends only the child. Seconds taken, or the timeout.
double secondsInChild (const std::function<void()>& parse, double timeoutSeconds, bool& timedOut)
{
    // The clock starts before the fork, so the result includes creating and ending the process.
    const auto start = Clock::now();
    const pid_t child = ::fork();
    if (child == 0)
    {
        // The child has its own copy of the parent's memory, so a text captured by reference stays
        // readable. The _exit below skips the exit handlers and static destructors inherited from
        // the parent.
        parse();
        ::_exit (0);
    }
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs. A crash also ends the loop, and
    // the status is not examined, so a stack overflow counts as the time until the crash.
    while (::waitpid (child, &status, WNOHANG) == 0)
    {
        if (std::chrono::duration<double> (Clock::now() - start).count() > timeoutSeconds)
        {
            ::kill (child, SIGKILL);
            ::waitpid (child, &status, 0);
            // Set here but not cleared on success, so one flag passed through several calls tells
            // whether any of them timed out.
            timedOut = true;
            return timeoutSeconds;
        }
        // This interval limits the resolution: a parse of a few microseconds can read as about 2
        // ms.
        std::this_thread::sleep_for (std::chrono::milliseconds (2));
    }
    return std::chrono::duration<double> (Clock::now() - start).count();
}

// Before: JUCE's parser alone, on small hostile texts (8 KiB), each cut off at 10 s.
// The counters give each text's milliseconds.
void BM_SlowestHostileParseBefore (benchmark::State& state)
{
    for (auto _ : state)
    {
        double slowest = 0.0;
        bool timedOut = false;
        for (const auto& hostile : hostileTexts (8 * 1024))
        {
            const auto seconds = secondsInChild ([&] { benchmark::DoNotOptimize (juce::parseXML (hostile.text)); },
                                                 10.0, timedOut);
            state.counters[hostile.name] = seconds * 1000.0; // ms
            slowest = std::max (slowest, seconds);
        }
        // The iteration counts as its slowest text, not as the sum of the six.
        state.SetIterationTime (slowest);
        state.counters["timedOut"] = timedOut ? 1 : 0;
    }
    state.SetLabel ("8 KiB texts, JUCE's parser");
}
// A single iteration, because six texts of up to 10 s each can already take a minute.
BENCHMARK (BM_SlowestHostileParseBefore)->Iterations (1)->UseManualTime()->Unit (benchmark::kMicrosecond);

// After: the reader, on 64 KiB hostile texts.
void BM_SlowestHostileParseAfter (benchmark::State& state)
{
    // 65,520 bytes, 16 below the limit passed to parse, as the generators meet the requested size
    // only approximately.
    const auto texts = hostileTexts (64 * 1024 - 16);
    for (auto _ : state)
    {
        double slowest = 0.0;
        for (const auto& hostile : texts)
        {
            const auto start = Clock::now();
            // Parsed in this process, so neither the fork nor the polling interval enters the
            // figure, but nothing would cut off a hang. The result is not checked, so a refusal
            // counts with the time it took.
            benchmark::DoNotOptimize (ExternalXml::parse (hostile.text, { 64 * 1024 }));
            const auto seconds = std::chrono::duration<double> (Clock::now() - start).count();
            state.counters[hostile.name] = seconds * 1000.0; // ms, of the last iteration
            slowest = std::max (slowest, seconds);
        }
        state.SetIterationTime (slowest);
    }
    state.SetLabel ("64 KiB texts, ExternalXml");
}
BENCHMARK (BM_SlowestHostileParseAfter)->UseManualTime()->Unit (benchmark::kMicrosecond);

// A text cut off at the timeout enters as 10 s, so the ratio is then a lower bound. The library
// appends the suffixes to the names for Iterations and UseManualTime, so they must follow the
// registrations.
GRAVORA_RATIO ("slowest hostile parse: before (8 KiB) / after (64 KiB)", "BM_SlowestHostileParseBefore/iterations:1/manual_time",
               "BM_SlowestHostileParseAfter/manual_time");

// A settings file near the node limit: 600 presets of 150 values each (about 2.6 MB).
const juce::String& largeSettingsText()
{
    static const juce::String text = [] {
        juce::XmlElement settings ("Veltmoor");
        auto* presets = settings.createNewChildElement ("presets");
        for (int i = 0; i < 600; ++i)
        {
            auto* preset = presets->createNewChildElement ("preset");
            // The ampersand and quotes are escaped when written, which gives the parsers entities
            // to decode in every preset.
            preset->setAttribute ("_Name_", "Preset " + juce::String (i) + " & \"more\"");
            // Together with the name, 149 parameters make the 150 attributes. The values run from
            // -12.00 dB to -4.53 dB (i + p = 747).
            for (int p = 0; p < 149; ++p)
                preset->setAttribute ("Parameter" + juce::String (p), juce::String (-12.0 + 0.01 * (i + p), 2) + " dB");
        }
        return settings.toString (settingsTextFormat());
    }();
    return text;
}

// A state with two full 35-minute sides and their recorded slots (about 26 MB).
const juce::String& largeStateText()
{
    static const juce::String text = [] {
        juce::XmlElement state ("VMRGravoraREF");
        for (int p = 0; p < 120; ++p)
            state.setAttribute ("Parameter" + juce::String (p), juce::String (0.5 * p, 2));
        auto* sides = state.createNewChildElement ("disc_sides");
        // A fixed seed, so every run parses the same bytes.
        juce::Random random (35);
        for (int side = 0; side < 2; ++side)
        {
            // 2100 is 35 minutes in seconds. A side takes 9,828,000 bytes, and at 6 bits per
            // character its encoding has about 13.1 million characters.
            juce::MemoryBlock slots (2100 * 195 * 24);
            random.fillBitsRandomly (slots.getData(), slots.getSize());
            auto* entry = sides->createNewChildElement ("side_entry");
            entry->setAttribute ("audio_slots_v1", slots.toBase64Encoding());
        }
        juce::MemoryBlock chunk;
        // The text returned below leaves out the chunk's header and its last byte. fromUTF8 copies
        // it, so it outlives the chunk.
        StateChunk::write (state, chunk);
        return juce::String::fromUTF8 (static_cast<const char*> (chunk.getData()) + StateChunk::headerBytes,
                                       (int) chunk.getSize() - StateChunk::headerBytes - 1);
    }();
    return text;
}

void parseWithJuce (benchmark::State& state, const juce::String& text)
{
    for (auto _ : state)
        benchmark::DoNotOptimize (juce::parseXML (text));
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.getNumBytesAsUTF8());
}

void parseWithReader (benchmark::State& state, const juce::String& text, juce::int64 maxBytes)
{
    for (auto _ : state)
    {
        // The result is destroyed within the iteration, so freeing the tree is timed, as it is for
        // JUCE's parser.
        auto result = ExternalXml::parse (text, { maxBytes });
        // A refusal may return early, so it must end the run rather than pass for a fast parse.
        if (result.root == nullptr)
            state.SkipWithError ("refused");
        benchmark::DoNotOptimize (result);
    }
    state.SetBytesProcessed ((int64_t) state.iterations() * (int64_t) text.getNumBytesAsUTF8());
}

// Old: JUCE's parser, which the earlier path ran after its own scan (so the old
// figures are a lower bound). New: the reader on expat.
void BM_LargeSettingsOld (benchmark::State& state) { parseWithJuce (state, largeSettingsText()); }
void BM_LargeSettingsNew (benchmark::State& state) { parseWithReader (state, largeSettingsText(), 4 * 1024 * 1024); }
void BM_LargeStateOld (benchmark::State& state) { parseWithJuce (state, largeStateText()); }
// The limit has to exceed the text's roughly 26 MB, or the run ends as refused.
void BM_LargeStateNew (benchmark::State& state) { parseWithReader (state, largeStateText(), StateChunk::maxTextBytes); }
BENCHMARK (BM_LargeSettingsOld)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LargeSettingsNew)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LargeStateOld)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_LargeStateNew)->Unit (benchmark::kMillisecond);

GRAVORA_RATIO ("large settings file: new / old", "BM_LargeSettingsNew", "BM_LargeSettingsOld");
GRAVORA_RATIO ("state of two 35-minute sides: new / old", "BM_LargeStateNew", "BM_LargeStateOld");
} // namespace
