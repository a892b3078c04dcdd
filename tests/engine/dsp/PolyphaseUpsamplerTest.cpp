/*
 * Checks the FIR kernel storage and the interpolating stage that splits one long kernel into a
 * branch per output phase. The branch tests look at tap counts, scaling and the case where branch
 * 0 reduces to a single tap. The last test then runs uneven blocks through a stage and compares
 * them with zero-stuffing followed by the whole kernel.
 */
#include "engine/dsp/PolyphaseUpsampler.h"
#include "engine/dsp/WindowedSinc.h"
#include "tests/support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
PolyphaseUpsampler stageOf (std::uint32_t length, std::uint32_t factor)
{
    const auto kernel = makeWindowedSinc (static_cast<int> (length), 2, 2.0 * factor);
    // The gain equals the factor, which makes up for the level lost when only one in factor input
    // samples is non-zero.
    return PolyphaseUpsampler (kernel.data(), length, factor, factor);
}
} // namespace

TEST (FirKernel, OddCountWithZeroLastTapDropsIt)
{
    struct Case { std::vector<double> c; std::uint32_t taps; };
    // Only an odd count with a zero at the end is shortened: { 1, 2, 0 } becomes two taps, while {
    // 1, 0 } keeps both.
    for (const auto& c : { Case { { 1, 2, 0 }, 2 }, Case { { 1, 2, 3 }, 3 }, Case { { 1, 0 }, 2 }, Case { {}, 0 } })
    {
        FirKernel kernel (c.c.data(), static_cast<std::uint32_t> (c.c.size()));
        EXPECT_EQ (kernel.getRequestedCount(), c.c.size());
        EXPECT_EQ (kernel.getTaps(), c.taps);
        // History is sized from the requested count, not from the shortened one.
        EXPECT_EQ (kernel.historyFrames(), firHistoryFrames (static_cast<std::uint32_t> (c.c.size())) - FirKernel::headroom);
        // Storage past the last tap must read as zero up to the next multiple of eight: with 3
        // taps, slots 3 to 7 are checked.
        for (std::uint32_t k = c.taps; k < (c.taps + 7) / 8 * 8; ++k)
            EXPECT_EQ (kernel.coefficients()[k], 0.0);
    }
    EXPECT_EQ (firHistoryFrames (3), 40u);
    EXPECT_EQ (firHistoryFrames (87), 208u);
}

TEST (PolyphaseUpsampler, BranchSizesOfTheEngineStages)
{
    struct Case { std::uint32_t length, factor, g; std::vector<std::uint32_t> counts; };
    // Taps are dealt out in turn, so the counts sum to the length and the first branches take the
    // remainder: 689 = 87 + 7 * 86.
    const Case cases[] {
        { 173, 2, 87, { 87, 86 } },
        { 689, 8, 87, { 87, 86, 86, 86, 86, 86, 86, 86 } },
        { 345, 4, 87, { 87, 86, 86, 86 } },
        { 23, 2, 12, { 12, 11 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.length);
        const auto stage = stageOf (c.length, c.factor);
        EXPECT_EQ (stage.getTapsPerBranch(), c.g);
        EXPECT_EQ (stage.position, static_cast<int> (c.g));
        EXPECT_EQ (stage.getKernelLength(), c.length);
        ASSERT_EQ (stage.getBranches().size(), c.counts.size());
        for (std::size_t i = 0; i < c.counts.size(); ++i)
            EXPECT_EQ (stage.getBranches()[i].getRequestedCount(), c.counts[i]) << i;
    }
}

TEST (PolyphaseUpsampler, CoefficientsAreScaledKernelTaps)
{
    const auto kernel = makeWindowedSinc (101, 2, 8.0);
    const PolyphaseUpsampler stage (kernel.data(), 101, 4, 4.0);
    const auto& branch = stage.getBranches()[3];
    // Branch 3 takes every fourth tap from index 3 on: 3, 7, 11 and so forth, each times the gain
    // of 4.
    for (std::uint32_t k = 0; k < branch.getTaps(); ++k)
        EXPECT_EQ (branch.coefficients()[k], kernel[3 + k * 4] * 4.0);
}

TEST (PolyphaseUpsampler, HalfBandBranchIsAPureDelay)
{
    for (const auto& [length, factor] : { std::pair { 173u, 2u }, std::pair { 689u, 8u }, std::pair { 345u, 4u } })
    {
        const auto stage = stageOf (length, factor);
        EXPECT_TRUE (stage.isPureDelay()) << length;
        const auto& first = stage.getBranches()[0];
        // The 87 taps requested for branch 0 end in a zero, leaving 86, and half of that is 43.
        // That is the kernel's centre: 43 * 2 = 86 is the middle index of 173 taps, and 43 * 8 =
        // 344 that of 689.
        const std::uint32_t centre = first.getTaps() / 2;
        EXPECT_NEAR (stage.getCentreTap(), 1.0, 0.01);
        for (std::uint32_t k = 0; k < first.getTaps(); ++k)
            EXPECT_EQ (first.coefficients()[k] == 0.0, k != centre) << k;
    }
    // 51 taps by 2: branch 0 holds the odd offsets from the centre, all non-zero.
    EXPECT_FALSE (stageOf (51, 2).isPureDelay());

    const double single[] { 0.5 };
    // A kernel of one tap is the smallest delay case; 0.5 times the gain of 2 gives a centre tap
    // of exactly 1.
    const PolyphaseUpsampler tiny (single, 1, 2, 2.0);
    EXPECT_TRUE (tiny.isPureDelay());
    EXPECT_EQ (tiny.getCentreTap(), 1.0);
}

namespace
{
std::vector<StereoFrame> testSignal (int n)
{
    std::vector<StereoFrame> x (static_cast<std::size_t> (n));
    // The left channel has an impulse on frame 5 added to its sine, and the right one sweeps in
    // frequency, so neither is periodic in a way that could hide a wrong offset.
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t> (i)] = { std::sin (0.37 * i) + (i == 5 ? 1.0 : 0.0), std::cos (0.11 * i * i) };
    return x;
}
} // namespace

TEST (PolyphaseUpsampler, ProcessIsZeroStuffingThroughTheWholeKernel)
{
    const std::uint32_t length = 101, factor = 4;
    const auto kernel = makeWindowedSinc (static_cast<int> (length), 2, 2.0 * factor);
    PolyphaseUpsampler stage (kernel.data(), length, factor, factor);

    const int frames = 300;
    const auto x = testSignal (frames);
    std::vector<StereoFrame> y (static_cast<std::size_t> (frames) * factor);
    // Blocks of uneven sizes, some above the 32-frame chunk, cross the history's wrap.
    int done = 0;
    // Starts once the signal and output vectors exist, so their allocations are not counted
    // against process.
    testsupport::RealtimeGuard guard;
    for (const int block : { 7, 32, 40, 1, 31, 64, 125 })
    {
        stage.process (x.data() + done, y.data() + static_cast<std::size_t> (done) * factor, block);
        done += block;
    }
    EXPECT_TRUE (guard.stop().isClean());
    ASSERT_EQ (done, frames);

    for (std::size_t n = 0; n < y.size(); ++n)
    {
        StereoFrame expected;
        for (std::size_t j = 0; j <= n / factor; ++j)
        {
            // Input j lands on output j * factor, so it meets this tap. For n = 9 and factor 4,
            // inputs 0, 1 and 2 meet taps 9, 5 and 1.
            const std::size_t tap = n - j * factor;
            if (tap < length)
            {
                expected.left += factor * kernel[tap] * x[j].left;
                expected.right += factor * kernel[tap] * x[j].right;
            }
        }
        ASSERT_NEAR (y[n].left, expected.left, 1e-9) << n;
        ASSERT_NEAR (y[n].right, expected.right, 1e-9) << n;
    }
}
