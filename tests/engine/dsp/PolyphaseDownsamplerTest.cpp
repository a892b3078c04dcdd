/*
 * Checks a decimating FIR stage against a direct convolution written out in the test. Noise goes
 * through in uneven blocks, so history must carry over between calls, and every output is then
 * compared with the sum over its own past input.
 */
#include "engine/dsp/PolyphaseDownsampler.h"
#include "engine/dsp/WindowedSinc.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<StereoFrame> rampedNoise (int n)
{
    std::vector<StereoFrame> x (static_cast<std::size_t> (n));
    unsigned state = 1;
    for (auto& frame : x)
    {
        state = state * 1103515245u + 12345u;
        // The upper 16 bits of the state map to -1 up to just below 1. The right channel is a
        // function of the left but not a multiple of it, so swapped channels would show.
        const double value = (state >> 16) / 32768.0 - 1.0;
        frame = { value, 0.5 * value * value - 0.25 };
    }
    return x;
}
} // namespace

TEST (PolyphaseDownsampler, EachOutputFiltersUpToTheFirstFrameOfItsGroup)
{
    const std::uint32_t length = 51, factor = 2;
    const auto kernel = makeWindowedSinc (static_cast<int> (length), 2, 2.0 * factor);
    PolyphaseDownsampler stage (kernel.data(), length, factor);
    EXPECT_EQ (stage.getTaps(), 51u);

    const int outputs = 200;
    const auto x = rampedNoise (outputs * static_cast<int> (factor));
    std::vector<StereoFrame> y (static_cast<std::size_t> (outputs));
    int done = 0;
    // Blocks count output frames and add up to 200; each consumes factor times as many input
    // frames.
    for (const int block : { 3, 16, 1, 80, 100 })
    {
        stage.process (x.data() + static_cast<std::size_t> (done) * factor, y.data() + done, block);
        done += block;
    }
    ASSERT_EQ (done, outputs);

    for (std::size_t o = 0; o < y.size(); ++o)
    {
        StereoFrame expected;
        const std::size_t m = o * factor;
        // Input before the first frame counts as silence, so early sums are short: output 3 at
        // factor 2 uses x[6] down to x[0].
        for (std::size_t k = 0; k < length && k <= m; ++k)
        {
            expected.left += kernel[k] * x[m - k].left;
            expected.right += kernel[k] * x[m - k].right;
        }
        ASSERT_NEAR (y[o].left, expected.left, 1e-12) << o;
        ASSERT_NEAR (y[o].right, expected.right, 1e-12) << o;
    }

    stage.clearState();
    StereoFrame silence[2] {}, out;
    // One output consumes two input frames here. An exact zero shows that nothing of the earlier
    // noise is left.
    stage.process (silence, &out, 1);
    EXPECT_EQ (out.left, 0.0);
}
