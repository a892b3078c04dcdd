/*
 * Feeds generated noise and tones through HostRateChain in sub-blocks and compares the output,
 * frame by frame, with a delayed or crossfaded reference. The chain works in place: processInput
 * runs the filter stages, and processBypass then blends the result with the delayed dry input. The
 * fixture prepares a chain at 44.1 kHz, and the tests design the kernels and set the fades before
 * they run frames. The parameterised part runs three chains side by side to check a stage that is
 * switched on while a tone plays.
 */
#include "engine/HostRateChain.h"

#include "support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
struct ChainFixture : public ::testing::Test
{
    HostRateChain chain;
    double trim = 1.0;

    void SetUp() override
    {
        // The order matters: the rate first, then the latency of the engine path, and the state is
        // cleared last, when both are known.
        chain.prepare (44100.0);
        chain.setEnginePathLatency (86);
        chain.clearState();
    }

    // Sets a fade up before frames run. Changing the flag alone in mid-stream, as the Bypass test
    // does, is what starts an audible crossfade; here rearm follows the flag.
    static void switchOn (Crossfade& fade, bool on)
    {
        fade.off = ! on;
        fade.rearm();
    }

    void designAll()
    {
        // Cutoffs are given as a fraction of the host rate, so 40 Hz becomes about 0.0009; the
        // second argument selects the slope.
        chain.excursionHighPass.design (40.0 / 44100.0, 2);
        chain.ellipticalHighPass.design (150.0 / 44100.0, 2);
        chain.velocityLowPass.design (12000.0 / 44100.0, 1);
    }

    void switchAllFilters (bool on)
    {
        switchOn (chain.excursionHighPass.fade, on);
        switchOn (chain.ellipticalHighPass.fade, on);
        switchOn (chain.velocityLowPass.fade, on);
    }

    // Runs frames through the chain's first half (and Bypass when withBypass), in sub-blocks.
    std::vector<StereoFrame> run (const std::vector<StereoFrame>& input, bool withBypass)
    {
        // Processing overwrites its buffer, so a copy is made and the caller keeps the input as a
        // reference.
        std::vector<StereoFrame> output (input);
        for (std::size_t start = 0; start < output.size(); start += maxSubBlockFrames)
        {
            // The last sub-block is cut to what is left, so the input may have any length.
            const int count = static_cast<int> (std::min<std::size_t> (maxSubBlockFrames, output.size() - start));
            chain.processInput (output.data() + start, count, trim, false);
            if (withBypass)
                chain.processBypass (output.data() + start, count);
        }
        return output;
    }
};

// A fixed starting state makes repeated calls give the same noise. With mono set, the right
// channel copies the left and one value is drawn per frame.
std::vector<StereoFrame> noise (std::size_t n, bool mono)
{
    std::vector<StereoFrame> x (n);
    unsigned state = 12345;
    const auto next = [&state]
    {
        // Unsigned overflow wraps by definition and is part of the generator.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits of a 32-bit state leaves 24; divided by 2^23 that gives 0 up to
        // 2, and less 1 it gives -1 up to 1, with 1 excluded.
        return (state >> 8) / 8388608.0 - 1.0;
    };
    for (auto& frame : x)
    {
        frame.left = next();
        frame.right = mono ? frame.left : next();
    }
    return x;
}
} // namespace

TEST_F (ChainFixture, ProcessorOffDelaysTheTrimmedInputByTheFftLatency)
{
    designAll();
    switchAllFilters (true);
    // The filters stay on while the whole section is off, so the output has to come from the dry
    // delay and not from the kernels.
    switchOn (chain.preprocessorFade, false);
    trim = 0.5;
    const auto in = noise (6000, false);
    const auto out = run (in, false);
    const int d = chain.getFftLatency();
    const int ramp = static_cast<int> (chain.startupFade.length);
    // Frames before d come from the empty delay line and the next few lie in the start-up ramp, so
    // the comparison begins after both.
    for (std::size_t i = static_cast<std::size_t> (d + ramp); i < in.size(); ++i)
    {
        // Exact equality is fair here, since scaling by 0.5 does not round.
        EXPECT_EQ (out[i].left, 0.5 * in[i - static_cast<std::size_t> (d)].left);
        EXPECT_EQ (out[i].right, 0.5 * in[i - static_cast<std::size_t> (d)].right);
    }
}

TEST_F (ChainFixture, MonoInputPassesTheEllipticalStageUnchanged)
{
    chain.ellipticalHighPass.design (300.0 / 44100.0, 3);
    switchOn (chain.ellipticalHighPass.fade, true);
    // With equal channels the side signal is zero, so filtering the side can add nothing and the
    // mid is only delayed.
    auto x = noise (8000, true);
    const auto in = x;
    // Passes full blocks with no handling of a short tail, so the frame count has to be a multiple
    // of maxSubBlockFrames.
    for (std::size_t start = 0; start < x.size(); start += maxSubBlockFrames)
        chain.ellipticalHighPass.process (x.data() + start, maxSubBlockFrames);
    const auto d = static_cast<std::size_t> (chain.ellipticalHighPass.getLatency());
    EXPECT_EQ (d, 3456u);
    for (std::size_t i = d; i < x.size(); ++i)
    {
        // Allows a few units in the last place, as going to mid and side and back may round.
        EXPECT_DOUBLE_EQ (x[i].left, in[i - d].left) << i;
        EXPECT_DOUBLE_EQ (x[i].right, in[i - d].right) << i;
    }
}

TEST_F (ChainFixture, BypassCrossfadesOverFiftyMilliseconds)
{
    designAll();
    switchAllFilters (true);
    switchOn (chain.preprocessorFade, true);
    switchOn (chain.bypassFade, true);
    const auto in = noise (20000, false);
    std::vector<StereoFrame> out (in);
    const std::size_t switchAt = 8000;
    const auto length = chain.bypassFade.length;
    // 50 ms at 44.1 kHz is 2205 frames.
    ASSERT_EQ (length, 2205u);

    // Bypass mid-stream: after exactly 2205 frames the output is the reference, then it returns.
    std::vector<StereoFrame> engineOut (in.size()), reference (in.size());
    for (std::size_t start = 0; start < in.size(); start += maxSubBlockFrames)
    {
        // The flag changes between sub-blocks and without rearm, so the fade runs from here.
        // switchAt must be a multiple of maxSubBlockFrames, or start would step over it.
        if (start == switchAt)
            chain.bypassFade.off = true;
        if (start == switchAt + 4000)
            chain.bypassFade.off = false;
        StereoFrame* x = out.data() + start;
        chain.processInput (x, maxSubBlockFrames, 1.0, false);
        // The engine path is saved here because processBypass overwrites the same buffer with the
        // blend.
        std::copy (x, x + maxSubBlockFrames, engineOut.begin() + static_cast<long> (start));
        chain.processBypass (x, maxSubBlockFrames);
    }
    const std::size_t delay = chain.dryDelay.getLength();
    // The 4000 frames in Bypass are longer than the 2205 of the fade, so it reaches the dry path
    // fully before the way back begins.
    for (std::size_t i = switchAt; i < switchAt + 4000; ++i)
    {
        // g is the weight of the engine path. It is 1 at frame 8000, about 0.5 at 9102 and 0 from
        // 10205 on.
        const double g = i < switchAt + length ? 1.0 - static_cast<double> (i - switchAt) / length : 0.0;
        const double expected = g * engineOut[i].left + (1.0 - g) * in[i - delay].left;
        EXPECT_NEAR (out[i].left, expected, 1e-12) << i;
        if (i >= switchAt + length)
        {
            // Once the fade is over, the output must be the delayed input bit for bit, not a blend
            // with a tiny remainder.
            EXPECT_EQ (out[i].left, in[i - delay].left);
        }
    }
    for (std::size_t i = switchAt + 4000; i < switchAt + 4000 + length; ++i)
    {
        // The way back is the mirror image: g climbs from 0 at frame 12000 to 1 at 14205.
        const double g = static_cast<double> (i - switchAt - 4000) / length;
        EXPECT_NEAR (out[i].left, g * engineOut[i].left + (1.0 - g) * in[i - delay].left, 1e-12) << i;
    }
    for (std::size_t i = switchAt + 4000 + length; i < in.size(); ++i)
        EXPECT_EQ (out[i].left, engineOut[i].left);
}

TEST_F (ChainFixture, ProcessingAndKernelRedesignsAllocateNothing)
{
    designAll();
    switchAllFilters (true);
    switchOn (chain.preprocessorFade, true);
    switchOn (chain.bypassFade, false);
    auto x = noise (4096, false);
    // The guard starts after the noise buffer has been allocated, so only the chain's own work is
    // counted.
    testsupport::RealtimeGuard guard;
    for (std::size_t start = 0; start < x.size(); start += maxSubBlockFrames)
    {
        chain.processInput (x.data() + start, maxSubBlockFrames, 1.0, true);
        chain.processBypass (x.data() + start, maxSubBlockFrames);
        if (start == 2048)
        {
            // Kernels are redesigned between blocks, as when a control moves during playback. Each
            // list ends on the slope that was set at the start.
            for (const int slope : { 0, 1, 2 })
                chain.excursionHighPass.design (35.0 / 44100.0, slope);
            for (const int slope : { 1, 3, 2 })
                chain.ellipticalHighPass.design (200.0 / 44100.0, slope);
            for (const int slope : { 2, 0, 1 })
                chain.velocityLowPass.design (9000.0 / 44100.0, slope);
        }
    }
    // Counting stops before the expectation, since building a failure message may allocate.
    const auto counts = guard.stop();
    EXPECT_TRUE (counts.isClean()) << counts.allocations << " allocations, " << counts.mutexLocks << " locks";
}

namespace
{
// A stage switched on while a tone plays: the chain that switches, one whose stage was on
// all along and one whose stage stayed off, each fed the same tone.
struct SwitchCase
{
    const char* name;
    // Picks the fade under test from a given chain, so that one test body serves all stages and
    // can be applied to each of its three chains.
    Crossfade& (*fadeOf) (HostRateChain&);
    double fs;
    bool beforeVelocity; // the velocity low-pass delays the faded output further
};

Crossfade& sectionFade (HostRateChain& c) { return c.preprocessorFade; }
Crossfade& ellipticalFade (HostRateChain& c) { return c.ellipticalHighPass.fade; }
Crossfade& velocityFade (HostRateChain& c) { return c.velocityLowPass.fade; }

class SwitchWhilePlaying : public ::testing::TestWithParam<SwitchCase>
{
protected:
    struct Chain
    {
        HostRateChain chain;

        Chain (const SwitchCase& c, bool on)
        {
            chain.prepare (c.fs);
            chain.setEnginePathLatency (0);
            chain.excursionHighPass.design (30.0 / c.fs, 1);
            chain.ellipticalHighPass.design (150.0 / c.fs, 3);
            chain.velocityLowPass.design (16000.0 / c.fs, 1);
            // All stages are switched on first, then the one under test gets its own state. The
            // state is cleared only after the flags are set.
            for (auto* fade : { &chain.preprocessorFade, &chain.excursionHighPass.fade,
                                &chain.ellipticalHighPass.fade, &chain.velocityLowPass.fade })
                fade->off = false;
            c.fadeOf (chain).off = ! on;
            chain.clearState();
        }

        void process (StereoFrame* x, int count) { chain.processInput (x, count, 1.0, false); }
    };

    // Left and right tones apart in frequency, so that the side carries signal too.
    static std::vector<StereoFrame> tone (double fs, std::size_t n)
    {
        std::vector<StereoFrame> x (n);
        for (std::size_t i = 0; i < n; ++i)
            x[i] = { 0.5 * std::sin (2.0 * M_PI * 997.0 * i / fs), 0.4 * std::sin (2.0 * M_PI * 61.0 * i / fs + 1.0) };
        return x;
    }

    static double largestStep (const std::vector<StereoFrame>& x, std::size_t from)
    {
        double step = 0.0;
        // Starts at 1 at the earliest, because each frame is compared with the one before it.
        for (std::size_t i = std::max<std::size_t> (from, 1); i < x.size(); ++i)
            step = std::max ({ step, std::abs (x[i].left - x[i - 1].left), std::abs (x[i].right - x[i - 1].right) });
        return step;
    }

    // The longest run of frames below -80 dBFS on both channels.
    static std::size_t longestSilence (const std::vector<StereoFrame>& x, std::size_t from)
    {
        std::size_t longest = 0, run = 0;
        for (std::size_t i = from; i < x.size(); ++i)
        {
            // A frame counts as silent only when both channels are; one loud channel resets the
            // run to zero.
            run = std::abs (x[i].left) < 1e-4 && std::abs (x[i].right) < 1e-4 ? run + 1 : 0;
            longest = std::max (longest, run);
        }
        return longest;
    }
};
} // namespace

// Switched on while a tone plays, a stage that was off crossfades from the dry path to what
// it gives when it has been on all along: no silence, no step beyond either path's own.
TEST_P (SwitchWhilePlaying, SwitchingOnCrossfadesWithoutAGap)
{
    const auto& c = GetParam();
    // The first chain starts with the stage off and switches later. The other two give the wet and
    // dry signals it should move between.
    Chain switching (c, false), on (c, true), off (c, false);
    const auto n = static_cast<std::size_t> (c.fs);
    // One second of signal, switched after a quarter: at 48 kHz that is frame 12000, which has to
    // fall on a sub-block boundary for the switch to happen.
    const auto switchAt = n / 4;
    auto out = tone (c.fs, n), wet = out, dry = out;
    for (std::size_t start = 0; start < n; start += maxSubBlockFrames)
    {
        if (start == switchAt)
            c.fadeOf (switching.chain).off = false;
        const int count = static_cast<int> (std::min<std::size_t> (maxSubBlockFrames, n - start));
        switching.process (out.data() + start, count);
        on.process (wet.data() + start, count);
        off.process (dry.data() + start, count);
    }

    // Looks from 50 ms before the switch, frame 9600 at 48 kHz, so that the moment of switching is
    // covered but the start-up of the chains is not.
    const auto settled = switchAt - static_cast<std::size_t> (c.fs / 20);
    // Near a zero crossing the 997 Hz tone moves by about 0.065 per frame at 48 kHz, so a healthy
    // signal drops under the limit for one frame at most.
    EXPECT_LE (longestSilence (out, settled), 1u);
    EXPECT_LE (largestStep (out, settled), 1.01 * std::max (largestStep (wet, settled), largestStep (dry, settled)));
    // Once the stage has refilled, a linear fade of the fade's length from the one to the other
    // (within what is left of the IIR sections' start, which kept no history).
    const auto& fade = c.fadeOf (switching.chain);
    // The stage first refills for warmUp frames while the dry path still plays. A stage in front
    // of the velocity low-pass is heard later by the latency of that filter.
    const auto fadeStart = switchAt + fade.warmUp
                           + static_cast<std::size_t> (c.beforeVelocity ? switching.chain.velocityLowPass.getLatency() : 0);
    for (std::size_t i = switchAt; i < n; ++i)
    {
        // The test against fadeStart comes first because the indices are unsigned and the
        // difference would wrap below it. Afterwards g climbs linearly and stays at 1.
        const double g = i < fadeStart ? 0.0 : std::min (1.0, static_cast<double> (i - fadeStart) / fade.length);
        ASSERT_NEAR (out[i].left, g * wet[i].left + (1.0 - g) * dry[i].left, 1e-4) << i;
        ASSERT_NEAR (out[i].right, g * wet[i].right + (1.0 - g) * dry[i].right, 1e-4) << i;
    }
}

// The name of each case becomes part of the test's name, so it has to be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P (
    StagesAndRates, SwitchWhilePlaying,
    ::testing::Values (SwitchCase { "Section48k", sectionFade, 48000.0, false },
                       SwitchCase { "Section96k", sectionFade, 96000.0, false },
                       SwitchCase { "Section192k", sectionFade, 192000.0, false },
                       SwitchCase { "Elliptical48k", ellipticalFade, 48000.0, true },
                       SwitchCase { "Velocity48k", velocityFade, 48000.0, false }),
    [] (const ::testing::TestParamInfo<SwitchCase>& p) { return std::string (p.param.name); });
