/*
 * Drives a crossfade between a processed signal, overwritten in place by mix(), and an
 * alternative. The off flag sets the direction, and a position that persists between mix() calls
 * sets the weight, position / length, of the processed signal. Each test sets the flag and length,
 * then calls rearm() so that the fade starts settled at one end instead of moving towards it.
 */
#include "engine/dsp/Crossfade.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<StereoFrame> constant (double left, double right, int n)
{
    return std::vector<StereoFrame> (static_cast<std::size_t> (n), StereoFrame { left, right });
}
} // namespace

TEST (Crossfade, SwitchedOffReachesTheAlternativeAfterLengthFramesAndReturns)
{
    Crossfade fade;
    fade.off = false;
    fade.setLength (2205);
    fade.rearm();

    fade.off = true;
    auto x = constant (1.0, -1.0, 2300);
    const auto y = constant (0.0, 0.5, 2300);
    fade.mix (x.data(), y.data(), 2300);
    EXPECT_EQ (x[0].left, 1.0);
    // Each frame is weighted before the position steps, so frame 0 is still untouched, frame 1 has
    // 2204/2205 and frame 2205 is the first at 0.
    EXPECT_NEAR (x[1].left, 2204.0 / 2205.0, 1e-15);
    EXPECT_NEAR (x[1102].left, 1103.0 / 2205.0, 1e-15);
    EXPECT_EQ (x[2205].left, 0.0);
    EXPECT_EQ (x[2205].right, 0.5);
    EXPECT_EQ (x[2299].right, 0.5);
    EXPECT_TRUE (fade.isFullyOff());

    fade.off = false;
    auto back = constant (1.0, -1.0, 2300);
    fade.mix (back.data(), y.data(), 2300);
    EXPECT_EQ (back[0].left, 0.0);
    EXPECT_NEAR (back[2204].left, 2204.0 / 2205.0, 1e-15);
    EXPECT_EQ (back[2205].left, 1.0);
    EXPECT_TRUE (fade.isFullyOn());
}

TEST (Crossfade, FullyOnIsBitExactAndMonoSignalsMixToo)
{
    Crossfade fade;
    fade.off = false;
    fade.setLength (100);
    fade.rearm();
    // The 9.0 alternative would show up in x if any of it were mixed in while fully on.
    std::vector<double> x { 0.1, 0.2, 0.3 }, y { 9.0, 9.0, 9.0 };
    const auto original = x;
    fade.mix (x.data(), y.data(), 3);
    EXPECT_EQ (x, original);

    fade.off = true;
    fade.mix (x.data(), y.data(), 3);
    // The weight falls from 100/100 by one step a frame, so x[1] gets 99/100, and three frames
    // leave the position at 97.
    EXPECT_NEAR (x[1], 0.99 * 0.2 + 0.01 * 9.0, 1e-15);
    EXPECT_EQ (fade.position, 97u);
}

TEST (Crossfade, ShorteningClampsThePositionAndZeroLengthIsAHardSwitch)
{
    Crossfade fade;
    fade.off = false;
    fade.setLength (1000);
    fade.rearm();
    // The position was 1000 and must come down to 10, or the weight would exceed 1.
    fade.setLength (10);
    EXPECT_TRUE (fade.isFullyOn());

    fade.setLength (0);
    fade.off = true;
    fade.rearm();
    std::vector<double> x { 1.0 }, y { 2.0 };
    fade.mix (x.data(), y.data(), 1);
    EXPECT_EQ (x[0], 2.0);
    fade.off = false;
    fade.mix (x.data(), y.data(), 1);
    EXPECT_EQ (x[0], 2.0);
}

// A stage switched on from fully off runs warmUp frames behind the alternative before the
// linear fade; one switched on again while it still fades out has run all along.
TEST (Crossfade, SwitchedOnFromFullyOffWaitsForTheWarmUp)
{
    Crossfade fade;
    fade.setLength (100);
    fade.warmUp = 300;
    fade.rearm();
    const auto y = constant (0.0, 0.0, 500);

    fade.off = false;
    auto x = constant (1.0, 1.0, 500);
    fade.mix (x.data(), y.data(), 500);
    // Frames 0 to 299 are warm-up. The fade begins at frame 300 with weight 0, so 301 has 1/100
    // and 400 is the first at full weight.
    EXPECT_EQ (x[299].left, 0.0);
    EXPECT_EQ (x[300].left, 0.0);
    EXPECT_NEAR (x[301].left, 0.01, 1e-15);
    EXPECT_NEAR (x[350].left, 0.5, 1e-15);
    EXPECT_EQ (x[400].left, 1.0);
    EXPECT_TRUE (fade.isFullyOn());

    fade.off = true;
    x = constant (1.0, 1.0, 500);
    // Fifty frames bring the position from 100 to 50, so the switch back on resumes at 0.5 with no
    // wait and reaches 99/100 at x[99].
    fade.mix (x.data(), y.data(), 50);
    fade.off = false;
    fade.mix (x.data() + 50, y.data(), 50);
    EXPECT_NEAR (x[50].left, 0.5, 1e-15);
    EXPECT_NEAR (x[99].left, 0.99, 1e-15);

    // Off again until fully off: the next switch on waits the whole warm-up again.
    fade.off = true;
    fade.mix (x.data(), y.data(), 200);
    ASSERT_TRUE (fade.isFullyOff());
    fade.off = false;
    x = constant (1.0, 1.0, 500);
    fade.mix (x.data(), y.data(), 302);
    EXPECT_EQ (x[300].left, 0.0);
    EXPECT_NEAR (x[301].left, 0.01, 1e-15);
}
