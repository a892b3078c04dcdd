/*
 * Checks how an oversampling stage is chosen, built and aligned, and then the samples it produces.
 * The last test sends random stereo frames through the upsampler and feeds its output to the
 * downsampler, in blocks of uneven size. Each result is compared with one plain firDot over a
 * history rebuilt from the whole signal, so state carried wrongly between blocks would show up as
 * a difference.
 */
#include "engine/dsp/OversamplingStage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <random>
#include <utility>
#include <vector>

TEST (OversamplingStage, ChoiceFollowsTheQualityModeAndRate)
{
    const struct
    {
        // Rates sit on both sides of each switch: in mode 1, 88199 Hz still gets factor 4 and
        // 88200 Hz gets 2. Factor 1 goes with stage -1, meaning no stage is used.
        int mode;
        double fs;
        int factor, stage;
    } cases[] {
        { 0, 44100.0, 2, 0 },  { 0, 48000.0, 2, 0 },  { 0, 48001.0, 1, -1 }, { 0, 96000.0, 1, -1 },
        { 1, 44100.0, 4, 1 },  { 1, 88199.0, 4, 1 },  { 1, 88200.0, 2, 2 },  { 1, 176399.0, 2, 2 },
        { 1, 176400.0, 1, -1 }, { 2, 44100.0, 8, 3 }, { 2, 88200.0, 4, 4 },  { 2, 176400.0, 2, 5 },
        { 2, 352799.0, 2, 5 }, { 2, 352800.0, 1, -1 },
    };
    for (const auto& c : cases)
    {
        const auto choice = chooseOversampling (c.mode, c.fs);
        ASSERT_TRUE (choice.has_value());
        EXPECT_EQ (choice->factor, c.factor) << c.mode << " " << c.fs;
        EXPECT_EQ (choice->stage, c.stage) << c.mode << " " << c.fs;
    }
    // A mode outside 0 to 2 gives no choice at all, which differs from the valid choice of factor
    // 1.
    EXPECT_FALSE (chooseOversampling (3, 44100.0).has_value());
    EXPECT_FALSE (chooseOversampling (-1, 44100.0).has_value());
}

TEST (OversamplingStage, BuildsBothResamplersFromOneKernel)
{
    const OversamplingStage stage (8, 689, 2);
    EXPECT_EQ (stage.factor, 8);
    EXPECT_EQ (stage.length, 689);
    EXPECT_EQ (stage.upsampler.getBranches().size(), 8u);
    EXPECT_EQ (stage.upsampler.getKernelLength(), 689u);
    EXPECT_EQ (stage.downsampler.getFactor(), 8u);
    // Latency counts samples at the oversampled rate: 344 is the centre of the 689-tap kernel, and
    // the downsampler adds half of its own taps.
    EXPECT_EQ (stage.getLatency(), 344 + static_cast<int> (stage.downsampler.getTaps() / 2));
}

TEST (OversamplingStage, AlignmentPadsThePathToWholeHostSamples)
{
    const struct
    {
        int latency, factor, padding;
    } cases[] { { 344, 4, 0 }, { 345, 4, 3 }, { 346, 4, 2 }, { 347, 4, 1 }, { 172, 2, 0 },
                { 173, 2, 1 }, { 688, 8, 0 }, { 700, 8, 4 }, { 0, 1, 0 }, { 17, 1, 0 } };
    // Padding fills the latency up to the next multiple of the factor: 345 at factor 4 leaves 1
    // over and needs 3, while 344 needs none.
    for (const auto& c : cases)
    {
        EXPECT_EQ (alignmentFor (c.latency, c.factor), c.padding) << c.latency << " " << c.factor;
        EXPECT_EQ ((c.latency + alignmentFor (c.latency, c.factor)) % c.factor, 0);
    }
}

namespace
{
// The frames newest first from frame t back, zeros before the first.
std::vector<StereoFrame> newestFirst (const std::vector<StereoFrame>& x, std::int64_t t, std::size_t count)
{
    std::vector<StereoFrame> h (count);
    for (std::size_t m = 0; m < count && t - static_cast<std::int64_t> (m) >= 0; ++m)
        h[m] = x[static_cast<std::size_t> (t - static_cast<std::int64_t> (m))];
    return h;
}

// Comparing bytes is stricter than ==, which would accept 0 for -0.
bool sameBits (StereoFrame a, StereoFrame b) { return std::memcmp (&a, &b, sizeof (a)) == 0; }
} // namespace

// Both resamplers run several dot products at once; each output must still be the single
// product over its own history, bit for bit, through blocks of any size.
TEST (OversamplingStage, ResamplersGiveTheSingleProductOfEachOutputBitForBit)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<double> value (-1.0, 1.0);
    const int blocks[] { 1, 32, 7, 3, 32, 2, 17, 31, 5, 32, 32, 4, 9 };
    // The centre index is a multiple of the factor for lengths 173, 345 and 689 (172 / 4 = 43) but
    // not for 51, 101 and 23, so phase 0 is tried both ways.
    for (const auto& [factor, length] : { std::pair { 2, 173 }, { 4, 345 }, { 2, 51 }, { 8, 689 }, { 4, 101 }, { 2, 23 } })
    {
        SCOPED_TRACE (length);
        OversamplingStage stage (factor, length, 2);
        std::vector<StereoFrame> x (400);
        for (auto& frame : x)
            frame = { value (random), value (random) };

        const auto f = static_cast<std::size_t> (factor);
        std::vector<StereoFrame> up (x.size() * f), down (x.size());
        std::size_t done = 0;
        for (std::size_t b = 0; done < x.size(); ++b)
        {
            // The block sizes repeat in a cycle, and the last block is cut to the frames left.
            const auto c = std::min (x.size() - done, static_cast<std::size_t> (blocks[b % std::size (blocks)]));
            stage.upsampler.process (x.data() + done, up.data() + done * f, static_cast<int> (c));
            done += c;
        }

        const auto& branches = stage.upsampler.getBranches();
        for (std::size_t j = 0; j < x.size(); ++j)
        {
            // One history serves all phases of input j, since the branches differ only in their
            // coefficients.
            const auto h = newestFirst (x, static_cast<std::int64_t> (j), stage.upsampler.getTapsPerBranch());
            for (std::size_t k = 0; k < f; ++k)
            {
                const auto& branch = branches[k];
                const StereoFrame centre = h[branch.getTaps() / 2];
                const double g = stage.upsampler.getCentreTap();
                // When phase 0 is a pure delay, its output is the centre input times the centre
                // tap, so a full dot product is not the reference there.
                const StereoFrame expected = k == 0 && stage.upsampler.isPureDelay() ? StereoFrame { g * centre.left, g * centre.right }
                                                                                  : firDot (branch.coefficients(), h.data(), branch.getTaps());
                ASSERT_TRUE (sameBits (up[j * f + k], expected)) << "input " << j << " phase " << k;
            }
        }

        // The decimation filter over the oversampled signal, in blocks of the same sizes.
        done = 0;
        for (std::size_t b = 0; done < x.size(); ++b)
        {
            const auto c = std::min (x.size() - done, static_cast<std::size_t> (blocks[b % std::size (blocks)]));
            stage.downsampler.process (up.data() + done * f, down.data() + done, static_cast<int> (c));
            done += c;
        }
        const auto& kernel = stage.downsampler.getKernel();
        for (std::size_t o = 0; o < x.size(); ++o)
        {
            // Output o is aligned with the first phase of input o: at factor 4, output 3 looks
            // back from oversampled frame 12 and does not use frames 13 to 15.
            const auto h = newestFirst (up, static_cast<std::int64_t> (o * f), kernel.getTaps());
            ASSERT_TRUE (sameBits (down[o], firDot (kernel.coefficients(), h.data(), kernel.getTaps()))) << "output " << o;
        }
    }
}
