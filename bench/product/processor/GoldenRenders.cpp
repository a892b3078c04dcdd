// Exactness check for engine speed work: renders a table of configurations through the
// processor in double precision and writes (GRAVORA_GOLDEN_OUT=file) or compares
// (GRAVORA_GOLDEN_IN=file) every output sample and every meter value after every block.
// Write the file with a build of the base commit, then compare with the changed build:
//   GRAVORA_GOLDEN_OUT=/tmp/golden.bin build/bench/gravora_bench --benchmark_filter=BM_GoldenRenders
//   GRAVORA_GOLDEN_IN=/tmp/golden.bin build/bench/gravora_bench --benchmark_filter=BM_GoldenRenders
// It is registered only when one of the two variables is set, so a plain bench run skips it.
// A missing or short golden file or any differing value reports an error, and the bench
// then exits nonzero so that a script can stop on it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "framework/core/SettingsStore.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "tools/host/RollingPlayHead.h"

namespace
{
struct Config
{
    int monitor, mode, block;
    bool fixedPitch, readMeters;
    int variant; // 0 defaults, 1 defects off, 2 delta, 3 decode placement, 4 decode velocity, 5 pickup change, 6 seek, 7 preprocessors on, 8 defects on, 9 defects on with heavy wear
};

void set (VmrGravoraVeAudioProcessor& p, int index, double value)
{
    p.controller.getManager().getParameter (index).setValue (false, value);
}

void flatten (const juce::var& v, std::vector<double>& out)
{
    if (v.isArray())
    {
        for (const auto& e : *v.getArray())
            flatten (e, out);
    }
    else if (v.isDouble() || v.isInt() || v.isInt64() || v.isBool())
        out.push_back ((double) v);
    else if (v.isString())
        out.push_back ((double) v.toString().hashCode64());
}

std::vector<double> render (const Config& c)
{
    using namespace ProductParameters;
    VmrGravoraVeAudioProcessor processor;
    processor.seed = 4242;
    for (const int index : { ProcessorActive, EllipticalHPActive, ExcursionHPActive, VelocityLPActive })
        set (processor, index, c.variant == 7 ? 1.0 : 0.0);
    set (processor, Quality, std::min (c.mode, 1));
    SettingsStore::shared().setGlobalSetting (processor.controller.settingsFile, "rendering", "always_highest_quality",
                                              c.mode == 2 ? "yes" : "no");
    if (c.mode == 2)
        processor.setNonRealtime (true);
    set (processor, PickupType, c.monitor);
    set (processor, PitchModePreset, c.fixedPitch ? 1.0 : 0.0);
    if (c.variant == 1)
        for (const int index : { PickupWearActive, PickupDustActive, PickupNoiseActive })
            set (processor, index, 0.0);
    if (c.variant >= 8)
        set (processor, PickupDefectActive, 1.0);
    if (c.variant == 9)
        set (processor, PickupWearAmount, 70.0);
    if (c.variant == 2)
        set (processor, PickupDelta, 1.0);
    if (c.variant == 3 || c.variant == 4)
        set (processor, PickupRIAADecode, c.variant - 2);

    const double fs = 48000.0;
    RollingPlayHead playHead (fs);
    processor.setPlayHead (&playHead);
    processor.prepareToPlay (fs, c.block);
    juce::AudioBuffer<double> block (2, c.block);
    juce::MidiBuffer midi;
    std::vector<double> out;
    const int total = (int) (1.5 * fs);
    juce::Random random (7);
    std::int64_t t = 0;
    for (int done = 0; done + c.block <= total; done += c.block)
    {
        if (c.variant == 5 && done / c.block == (int) (0.5 * fs) / c.block)
            set (processor, PickupType, c.monitor == 4 ? 2 : c.monitor + 1);
        if (c.variant == 6 && done / c.block == (int) (0.7 * fs) / c.block)
            playHead.moveTo ((juce::int64) (5.0 * fs));
        for (int i = 0; i < c.block; ++i, ++t)
        {
            const double x = (double) t / fs, swell = 0.6 + 0.4 * std::sin (2.0 * M_PI * 0.7 * x);
            block.setSample (0, i, swell * (0.3 * std::sin (2.0 * M_PI * 110.0 * x) + 0.1 * std::sin (2.0 * M_PI * 2500.0 * x))
                                       + 0.02 * (random.nextDouble() - 0.5));
            block.setSample (1, i, swell * (0.25 * std::sin (2.0 * M_PI * 165.0 * x) + 0.1 * std::sin (2.0 * M_PI * 3700.0 * x))
                                       + 0.02 * (random.nextDouble() - 0.5));
        }
        processor.processBlock (block, midi);
        playHead.advance (c.block);
        for (int ch = 0; ch < 2; ++ch)
            out.insert (out.end(), block.getReadPointer (ch), block.getReadPointer (ch) + c.block);
        if (c.readMeters)
            for (const int id : ProcessorDataId::latheMeters)
                flatten (processor.getDataValue (id), out);
    }
    return out;
}

std::vector<Config> table()
{
    std::vector<Config> list;
    for (int monitor = 0; monitor <= 4; ++monitor)
        for (int mode = 0; mode <= 2; ++mode)
            for (const bool fixed : { false, true })
                for (const int block : { 512, 64 })
                    list.push_back ({ monitor, mode, block, fixed, block == 512, 0 });
    for (int monitor = 2; monitor <= 4; ++monitor)
        for (int variant = 1; variant <= 7; ++variant)
            list.push_back ({ monitor, variant % 3 == 0 ? 0 : 1, variant % 2 == 0 ? 64 : 512, variant == 3, true, variant });
    for (int monitor = 2; monitor <= 4; ++monitor)
        for (int mode = 0; mode <= 2; ++mode)
            for (const int block : { 512, 64 })
                list.push_back ({ monitor, mode, block, block == 64, true, block == 64 ? 9 : 8 });
    list.push_back ({ 2, 1, 512, false, false, 5 });
    list.push_back ({ 3, 2, 64, false, true, 6 });
    list.push_back ({ 1, 1, 512, false, true, 5 });
    return list;
}

// The next configuration's values from the golden file; false when the file ends first.
bool readRecord (std::ifstream& in, std::vector<double>& values)
{
    std::uint64_t m = 0;
    if (! in.read ((char*) &m, sizeof m))
        return false;
    values.resize (m);
    return (bool) in.read ((char*) values.data(), (std::streamsize) (m * sizeof (double)));
}

// Values of v that differ bit for bit from g (all of the longer when the counts differ),
// with the index of the first and the largest difference against the golden value, or
// against full scale (1) for smaller values: rounding shows far below -120 dB, a fault near
// 0 dB.
std::size_t countDiffering (const std::vector<double>& g, const std::vector<double>& v, std::size_t& first, double& largest)
{
    if (g.size() != v.size())
        return std::max (g.size(), v.size());
    std::size_t d = 0;
    largest = 0.0;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (std::memcmp (&g[i], &v[i], sizeof (double)) != 0)
        {
            if (d == 0)
                first = i;
            ++d;
            largest = std::max (largest, std::abs (v[i] - g[i]) / std::max (std::abs (g[i]), 1.0));
        }
    return d;
}

void BM_GoldenRenders (benchmark::State& state)
{
    const char* outPath = std::getenv ("GRAVORA_GOLDEN_OUT");
    const char* inPath = std::getenv ("GRAVORA_GOLDEN_IN");
    for (auto _ : state)
    {
        std::ofstream out;
        std::ifstream in;
        if (outPath)
            out.open (outPath, std::ios::binary);
        if (inPath)
            in.open (inPath, std::ios::binary);
        if ((outPath && ! out) || (inPath && ! in))
        {
            state.SkipWithError ("the golden file cannot be opened");
            break;
        }
        std::size_t values = 0, differing = 0, configsDiffering = 0;
        int k = 0;
        bool shortFile = false;
        for (const auto& c : table())
        {
            const auto v = render (c);
            std::uint64_t n = v.size();
            values += n;
            if (outPath)
            {
                out.write ((const char*) &n, sizeof n);
                out.write ((const char*) v.data(), (std::streamsize) (n * sizeof (double)));
            }
            if (inPath)
            {
                std::vector<double> g;
                if (! readRecord (in, g))
                {
                    std::printf ("golden: the file ends before configuration %d\n", k);
                    shortFile = true;
                    break;
                }
                std::size_t first = 0;
                double largest = 0.0;
                const std::size_t d = countDiffering (g, v, first, largest);
                if (d != 0)
                {
                    ++configsDiffering;
                    std::printf ("config %d (monitor %d mode %d block %d fixed %d meters %d variant %d): %zu of %zu differ, first at %zu, "
                                 "largest by %.1f dB\n",
                                 k, c.monitor, c.mode, c.block, (int) c.fixedPitch, (int) c.readMeters, c.variant, d, (std::size_t) n,
                                 first, 20.0 * std::log10 (std::max (largest, 1e-300)));
                }
                differing += d;
            }
            ++k;
        }
        std::printf ("golden: %d configurations, %zu values, %zu differ in %zu configurations\n", k, values, differing, configsDiffering);
        if (outPath && ! out)
            state.SkipWithError ("the golden file could not be written");
        else if (shortFile)
            state.SkipWithError ("the golden file is short");
        else if (inPath && in.peek() != std::ifstream::traits_type::eof())
            state.SkipWithError ("the golden file holds more configurations than the table");
        else if (differing != 0)
            state.SkipWithError ("rendered values differ from the golden file");
    }
}
const bool registered = (std::getenv ("GRAVORA_GOLDEN_OUT") != nullptr || std::getenv ("GRAVORA_GOLDEN_IN") != nullptr)
                       && benchmark::RegisterBenchmark ("BM_GoldenRenders", BM_GoldenRenders)->Iterations (1)->Unit (benchmark::kSecond)
                              != nullptr;
} // namespace
