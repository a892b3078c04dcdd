/*
 * Runs drive signals through GroovePitch and checks the radius, half-width and groove spacing that
 * come back. The fixture prepares the pitch at 48 kHz and 45 rpm and starts a blank groove; cut()
 * then feeds it blocks and gathers the results, so that tests can compare frames a revolution
 * apart or spacings at chosen blocks. A fake coarse set supplies the marker answers used in sync
 * mode. The last test drives two instances side by side instead, without cut().
 */
#include "engine/cutting/GroovePitch.h"

#include "tests/engine/cutting/CutTestSupport.h"
#include "tests/engine/cutting/FakeCoarseSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace enginetest;

namespace
{
struct GroovePitchFixture : ::testing::Test
{
    static constexpr double fs = 48000.0;

    GroovePitchFixture() : side (std::make_shared<int>())
    {
        pitch.prepare (fs, 45.0, 0.5);
        pitch.startBlankGroove (geometry.grooveWidth, geometry.land, geometry.samplesPerRevolution);
    }

    // Cuts the frames in blocks of 32 and keeps the radius, the half-width and the delayed
    // drive of every frame.
    void cut (std::vector<StereoFrame> drive, bool manual, double fixedPitch, std::int64_t start = 0)
    {
        for (std::size_t first = 0; first < drive.size(); first += 32)
        {
            // The last block may be short: 128001 frames make 4000 full blocks and one of a single
            // frame.
            const int n = (int) std::min<std::size_t> (32, drive.size() - first);
            double w[32], r[32];
            const GroovePitch::Placement where { side, geometry, manual, start + (std::int64_t) first, fixedPitch };
            // process writes the delayed drive over its input, so cut() takes the vector by value
            // and stores it once all blocks are through.
            pitch.process (drive.data() + first, w, r, n, where);
            radius.insert (radius.end(), r, r + n);
            halfWidth.insert (halfWidth.end(), w, w + n);
            // One entry per block, not per frame: an index into spacing is a block number.
            spacing.push_back (pitch.grooveSpacing);
        }
        delayed.insert (delayed.end(), drive.begin(), drive.end());
    }

    CutSide geometry = side45At48k();
    FakeCoarseSet side;
    GroovePitch pitch;
    std::vector<double> radius, halfWidth, spacing;
    std::vector<StereoFrame> delayed;
    // Frames in one turn, 48000 * 60 / 45. It must agree with the rate and speed given to prepare,
    // as tests use it to step back exactly one groove.
    const int revolution = 64000;
};
} // namespace

TEST_F (GroovePitchFixture, SilenceInVariablePitchSpacesByWidthPlusLand)
{
    cut (std::vector<StereoFrame> ((std::size_t) (3 * revolution)), true, 0.0);

    const double step = geometry.grooveWidth + geometry.land;
    // The half-width is a signed offset from the radius to the inner wall, so an open groove gives
    // a negative value.
    for (double w : halfWidth)
        ASSERT_NEAR (w, -0.5 * geometry.grooveWidth, 1e-15);
    EXPECT_NEAR (pitch.grooveSpacing, step, 1e-15);
    // The blank groove ramps in over the first revolution, then falls a step per turn.
    EXPECT_NEAR (radius[(std::size_t) revolution - 1], -step * (revolution - 1) / revolution, 1e-12);
    EXPECT_NEAR (radius[(std::size_t) (2 * revolution - 1)] - radius[(std::size_t) revolution - 1], -step, 1e-12);
    // Read from the end, the radii must ascend; equal neighbours pass.
    EXPECT_TRUE (std::is_sorted (radius.rbegin(), radius.rend())) << "the radius never moves outwards";
}

TEST_F (GroovePitchFixture, MarkerGapWidensThePitchForTwoSecondsInSyncMode)
{
    // Gap bits for the first two seconds of coarse points, as after a marker at the begin.
    side.markerGaps.assign (2 * 195, true);
    // resize keeps the 390 set bits and appends 780 clear ones, so the bits outlast the four
    // seconds cut below.
    side.markerGaps.resize (6 * 195, false);

    struct Case
    {
        double fixedPitch, pitchAfterTheGap, tolerance;
    };
    for (const Case& c : { Case { 0.0, geometry.grooveWidth + geometry.land, 1e-15 }, Case { 0.0002, 0.0002, 1e-12 } })
    {
        // The second case reuses the same pitch, so the groove and state start afresh. Without
        // clearing spacing, the block indices below would still find the first case's values.
        pitch.startBlankGroove (geometry.grooveWidth, geometry.land, geometry.samplesPerRevolution);
        pitch.clearState();
        spacing.clear();
        cut (std::vector<StereoFrame> ((std::size_t) (4 * fs)), false, c.fixedPitch);

        // 48000 / 32 = 1500, the block starting one second in, midway through the gap. The final
        // block, 5999, ends at four seconds, two seconds after the last gap bit.
        const int blocksPerSecond = (int) fs / 32;
        EXPECT_NEAR (spacing[(std::size_t) blocksPerSecond], geometry.markerGapPitch, c.tolerance) << c.fixedPitch;
        EXPECT_NEAR (spacing.back(), c.pitchAfterTheGap, c.tolerance) << c.fixedPitch;
    }
}

TEST_F (GroovePitchFixture, BusyMarkersKeepTheLastAnswerAndAreAskedAgain)
{
    side.markerGaps.assign (195, true);
    side.markersBusy = true;
    cut (std::vector<StereoFrame> (64), false, 0.0);
    EXPECT_FALSE (pitch.inMarkerGap);
    EXPECT_EQ (side.markerReads, 64) << "a busy point is retried on every frame";

    side.markersBusy = false;
    // Carries on at position 64. The first frame gets its answer and the other 63 reuse it, so the
    // reads rise only from 64 to 65.
    cut (std::vector<StereoFrame> (64), false, 0.0, 64);
    EXPECT_TRUE (pitch.inMarkerGap);
    EXPECT_EQ (side.markerReads, 65);
}

TEST_F (GroovePitchFixture, FixedPitchInManualModeFallsByThePitchPerRevolution)
{
    // The one extra frame makes index 2 * revolution exist, so both differences span exactly one
    // turn.
    cut (std::vector<StereoFrame> ((std::size_t) (2 * revolution + 1)), true, 0.0002);
    EXPECT_NEAR (radius[(std::size_t) revolution] - radius[0], -0.0002, 1e-15);
    EXPECT_NEAR (radius[(std::size_t) (2 * revolution)] - radius[(std::size_t) revolution], -0.0002, 1e-15);
    EXPECT_DOUBLE_EQ (halfWidth.back(), -0.5 * geometry.grooveWidth);
    // The warm-up count stops at the look-ahead length, although 128001 frames have gone through.
    EXPECT_EQ (pitch.warmupStep, pitch.lookAheadLength);
}

TEST_F (GroovePitchFixture, SeededProgrammeKeepsTheLandInVariablePitch)
{
    cut (seededDrive (7, 6 * revolution, fs), true, 0.0);

    // Walls as cut: the drive (delayed by the look-ahead) around the half-width.
    auto innerEdge = [this] (std::size_t i)
    {
        // The two halves add up to d.left, so this wall lies at radius + left + halfWidth, below
        // the radius when silent.
        const auto& d = delayed[i];
        return radius[i] + (d.left + d.right) * 0.5 + (d.left - d.right) * 0.5 + halfWidth[i];
    };
    auto outerEdge = [this] (std::size_t i)
    {
        // Here the halves leave d.right, and subtracting the negative half-width puts the wall
        // above the radius.
        const auto& d = delayed[i];
        return radius[i] + (d.left + d.right) * 0.5 - (d.left - d.right) * 0.5 - halfWidth[i];
    };
    double smallestLand = 1.0;
    // The radius falls, so the land lies between the inner wall one turn earlier and the outer
    // wall now. In silence, with width w and land g, that is (R - w/2) - (R - w - g + w/2) = g.
    // Starting at the third turn keeps the blank groove's first-turn ramp out of both walls.
    for (std::size_t i = 2 * (std::size_t) revolution; i < delayed.size(); ++i)
        smallestLand = std::min (smallestLand, innerEdge (i - (std::size_t) revolution) - outerEdge (i));
    EXPECT_GE (smallestLand, geometry.land * (1.0 - 1e-9));
    EXPECT_LT (smallestLand, 2.0 * geometry.land) << "the groove is packed, not merely spaced";
}

// A blank groove laid as the cut reaches it cuts, sample for sample, what one laid whole at
// its start cuts, over stale histories and through a second start mid-revolution.
TEST_F (GroovePitchFixture, ABlankGrooveLaidAheadOfTheCutCutsAsOneLaidWhole)
{
    GroovePitch whole;
    whole.prepare (fs, 45.0, 0.5);
    const auto drive = seededDrive (7, 2 * revolution + 5000, fs);
    // Leaves both instances with used histories before the compared starts. Nothing is compared
    // here, since only the fixture's pitch has had a blank groove so far.
    for (auto* p : { &pitch, &whole })
        for (std::size_t first = 0; first < 5000; first += 32)
        {
            StereoFrame d[32];
            double w[32], r[32];
            std::copy_n (drive.begin() + (std::ptrdiff_t) first, 32, d);
            p->process (d, w, r, 32, { side, geometry, true, (std::int64_t) first, 0.0 }); // stale history
        }
    for (int start = 0; start < 2; ++start)
    {
        pitch.startBlankGroove (geometry.grooveWidth, geometry.land, geometry.samplesPerRevolution);
        whole.startBlankGroove (geometry.grooveWidth, geometry.land, geometry.samplesPerRevolution);
        // Only this instance lays the rest of its blank groove at once; the other leaves it to the
        // process calls that follow.
        whole.finishBlankGroove();
        // The first pass stops after 32000 frames, half a turn, so the second start interrupts a
        // groove still being laid. The second pass runs over two turns, beyond the blank groove
        // and into grooves cut in this pass.
        const std::size_t frames = start == 0 ? (std::size_t) revolution / 2 : drive.size();
        for (std::size_t first = 0; first + 32 <= frames; first += 32)
        {
            StereoFrame lazyDrive[32], wholeDrive[32];
            double lazyW[32], lazyR[32], wholeW[32], wholeR[32];
            std::copy_n (drive.begin() + (std::ptrdiff_t) first, 32, lazyDrive);
            std::copy_n (drive.begin() + (std::ptrdiff_t) first, 32, wholeDrive);
            pitch.process (lazyDrive, lazyW, lazyR, 32, { side, geometry, true, (std::int64_t) first, 0.0 });
            whole.process (wholeDrive, wholeW, wholeR, 32, { side, geometry, true, (std::int64_t) first, 0.0 });
            for (int i = 0; i < 32; ++i)
            {
                // Exact equality is meant: when the groove is laid must not change even the
                // rounding.
                ASSERT_EQ (lazyR[i], wholeR[i]) << "start " << start << " frame " << first + (std::size_t) i;
                ASSERT_EQ (lazyW[i], wholeW[i]) << "start " << start << " frame " << first + (std::size_t) i;
            }
        }
    }
}
