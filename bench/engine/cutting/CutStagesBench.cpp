/*
 * Times four stages of the cutting path separately, one block of maxModelBlockFrames per iteration
 * at a fixed 96 kHz. Each benchmark prepares its stage and builds a two-tone programme outside the
 * timed loop, then copies successive blocks of it into local arrays and runs the stage on them.
 * The stage keeps its state from block to block, so the figures describe continuous running, and
 * they include the small cost of the copies.
 */
#include <benchmark/benchmark.h>

#include "engine/BenchCoarseSet.h"
#include "engine/cutting/CoarseInput.h"
#include "engine/cutting/CutAlignment.h"
#include "engine/cutting/CutInput.h"
#include "engine/cutting/GroovePitch.h"
#include "engine/dsp/ModelBlock.h"
#include "product/processor/CoarsePlacementSet.h"

#include <cmath>
#include <vector>

namespace
{
constexpr double fs = 96000.0; // Eco at 48 kHz

// Two seconds of a two-tone drive in metres, cut block after block.
std::vector<StereoFrame> programme (double scale)
{
    std::vector<StereoFrame> frames (static_cast<std::size_t> (2.0 * fs));
    // At 96 kHz this makes 192000 frames. The tones complete 880 and 1320 whole cycles in the two
    // seconds, so going back from the last frame to the first makes no jump in phase.
    for (std::size_t i = 0; i < frames.size(); ++i)
    {
        const double t = static_cast<double> (i) / fs;
        frames[i] = { scale * std::sin (2.0 * M_PI * 440.0 * t), scale * std::sin (2.0 * M_PI * 660.0 * t) };
    }
    return frames;
}

void reportFrames (benchmark::State& state)
{
    // Must be called after the loop, when iterations() is the final count. The inverted rate
    // divides the elapsed time by all frames, giving seconds per frame whatever the block size.
    const double frames = maxModelBlockFrames * static_cast<double> (state.iterations());
    state.counters["time/frame"] = benchmark::Counter (frames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The pitch stage in sync mode at 33 1/3 rpm: variable pitch (argument 0) or fixed pitch.
void BM_GroovePitch (benchmark::State& state)
{
    EmptyCoarseSet side;
    // One turn at 33 1/3 rpm lasts 60 / 33.333 = 1.8 s, or 172800 samples here; the speed given to
    // prepare below has to agree with it.
    side.side.samplesPerRevolution = 1.8 * fs;
    side.side.samplesPerPoint = fs / 195.0;
    side.side.endSample = static_cast<std::int64_t> (600.0 * fs);
    GroovePitch pitch;
    pitch.prepare (fs, 33.333333333333336, 0.5);
    pitch.startBlankGroove (side.side.grooveWidth, side.side.land, side.side.samplesPerRevolution);
    const double fixedPitch = state.range (0) == 0 ? 0.0 : 0.0001;
    pitch.settleFixedPitch (fixedPitch);

    const auto input = programme (1e-5);
    StereoFrame drive[maxModelBlockFrames];
    double halfWidth[maxModelBlockFrames], radius[maxModelBlockFrames];
    std::size_t first = 0;
    std::int64_t position = 0;
    for (auto _ : state)
    {
        std::copy_n (input.begin() + static_cast<std::ptrdiff_t> (first), maxModelBlockFrames, drive);
        pitch.process (drive, halfWidth, radius, maxModelBlockFrames, { side, side.side, false, position, fixedPitch });
        benchmark::DoNotOptimize (radius);
        position += maxModelBlockFrames;
        // Goes back to the start unless another whole block follows, so the copy never reads past
        // the end. Were a block 32 frames, first = 191968 would be the last start: 191968 + 64
        // exceeds 192000.
        first = first + 2 * maxModelBlockFrames > input.size() ? 0 : first + maxModelBlockFrames;
    }
    reportFrames (state);
}

// The input filters: high-pass and pre-emphasis with the excursion scale.
void BM_CutInput (benchmark::State& state)
{
    CutInput cutInput;
    cutInput.prepare (fs);
    const auto input = programme (0.3);
    StereoFrame frames[maxModelBlockFrames], drive[maxModelBlockFrames];
    std::size_t first = 0;
    for (auto _ : state)
    {
        std::copy_n (input.begin() + static_cast<std::ptrdiff_t> (first), maxModelBlockFrames, frames);
        cutInput.process (frames, drive, maxModelBlockFrames);
        benchmark::DoNotOptimize (drive);
        first = first + 2 * maxModelBlockFrames > input.size() ? 0 : first + maxModelBlockFrames;
    }
    reportFrames (state);
}

// The alignment delays of a variable-pitch cut: footprint and look-ahead lengths of Eco.
void BM_CutAlignment (benchmark::State& state)
{
    CutAlignment alignment;
    // 0.9 s is half a turn at 33 1/3 rpm, 86400 frames at this rate.
    alignment.prepare (13, static_cast<std::uint32_t> (std::ceil (0.9 * fs)));
    alignment.clearState (-32.5e-6);
    const auto input = programme (0.3);
    StereoFrame dry[maxModelBlockFrames], dryForPlayback[maxModelBlockFrames], drive[maxModelBlockFrames];
    double halfWidth[maxModelBlockFrames] = {};
    std::size_t first = 0;
    for (auto _ : state)
    {
        std::copy_n (input.begin() + static_cast<std::ptrdiff_t> (first), maxModelBlockFrames, dry);
        // Refilled on every pass because process gets drive as a writable array; otherwise one
        // pass could feed its result into the next.
        std::copy_n (dry, maxModelBlockFrames, drive);
        alignment.process (dry, dryForPlayback, drive, halfWidth, maxModelBlockFrames, true);
        benchmark::DoNotOptimize (dryForPlayback);
        first = first + 2 * maxModelBlockFrames > input.size() ? 0 : first + maxModelBlockFrames;
    }
    reportFrames (state);
}
// The coarse input of a ten-minute side: pre-emphasis and point gathering.
void BM_CoarseInput (benchmark::State& state)
{
    // An EmptyCoarseSet would not do here: it discards stored records, and its end sample of 0
    // would hold position at 0 in the loop below.
    CoarsePlacementSet side;
    side.setRange (0, static_cast<std::int64_t> (600.0 * fs), 33.333333333333336, 0.5, fs);
    CoarseInput::restartWindow (side);
    CoarseInput input;
    input.prepare (0, 0);
    const auto frames = programme (0.3);
    StereoFrameBlock block;
    block.count = maxModelBlockFrames;
    std::size_t first = 0;
    std::int64_t position = 0;
    for (auto _ : state)
    {
        std::copy_n (frames.begin() + static_cast<std::ptrdiff_t> (first), maxModelBlockFrames, block.frames.begin());
        input.process (side, block, position);
        // Position wraps separately from the programme, at the end of the side's 57.6 million
        // samples, so that blocks stay within the range set above.
        position = position + 2 * maxModelBlockFrames > side.getEndSample() ? 0 : position + maxModelBlockFrames;
        first = first + 2 * maxModelBlockFrames > frames.size() ? 0 : first + maxModelBlockFrames;
    }
    reportFrames (state);
}
} // namespace

BENCHMARK (BM_GroovePitch)->Arg (0)->Arg (1)->ArgName ("fixedPitch");
BENCHMARK (BM_CutInput);
BENCHMARK (BM_CutAlignment);
BENCHMARK (BM_CoarseInput);
