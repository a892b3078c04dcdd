/*
 * Feeds short runs of frames to GroovePointRecorder and checks what reaches the ring of the
 * GrooveBuffer. The fixture keeps one recorder and one buffer through a test, so the position,
 * mode and warm-up of one offer() affect the next.
 */
#include "engine/cutting/GroovePointRecorder.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct GroovePointRecorderFixture : ::testing::Test
{
    GroovePointRecorderFixture()
    {
        buffer.rpm = 45.0;
        buffer.setSampleRate (48000.0);
        buffer.setMicroscopeActive (true);
    }

    // Offers n frames at the given radius starting at position first.
    void offer (std::int64_t first, int n, double radius, bool manual = false, bool lifted = false)
    {
        // The edges are offsets from the radius, not absolute positions.
        std::vector<double> r ((std::size_t) n, radius), inner ((std::size_t) n, -30e-6), outer ((std::size_t) n, 30e-6);
        std::vector<StereoFrame> drive ((std::size_t) n, StereoFrame { 15e-6, -7.5e-6 });
        recorder.process (buffer, { r.data(), inner.data(), outer.data(), drive.data(), n },
                          { manual, first, warmup, 0.06, lifted });
    }

    const GrooveBuffer::Buffer& ring() const { return *buffer.recording; }

    GrooveBuffer buffer;
    GroovePointRecorder recorder;
    std::uint32_t warmup = 0;
};
} // namespace

TEST_F (GroovePointRecorderFixture, RecordsThePointAndItsDrive)
{
    offer (96000, 1, 0.1);
    ASSERT_EQ (ring().count, 1);
    const GroovePoint& p = ring().points[0];
    EXPECT_DOUBLE_EQ (p.innerEdge, 0.1 - 30e-6);
    EXPECT_DOUBLE_EQ (p.outerEdge, 0.1 + 30e-6);
    // Only the fraction of the turn is kept.
    EXPECT_DOUBLE_EQ (p.revolution, 0.5); // 96000 / 64000 = 1.5 revolutions
    EXPECT_DOUBLE_EQ (p.centre, 0.1);
    // Left 15e-6 and right -7.5e-6 have a half-sum of 3.75e-6 and a half-difference of 11.25e-6.
    // The expected values are these over 150e-6 and 75e-6, so the two traces differ in scale.
    EXPECT_FLOAT_EQ (ring().lateral[0], 0.025f);
    EXPECT_FLOAT_EQ (ring().vertical[0], 0.15f);
}

TEST_F (GroovePointRecorderFixture, BlocksRecordContinuouslyAndAJumpRestarts)
{
    for (int block = 0; block < 10; ++block)
        offer (block * 32, 32, 0.1);
    EXPECT_EQ (ring().count, 320);
    EXPECT_EQ (ring().lastPosition, 319);

    // The next expected position was 320.
    offer (5000, 32, 0.1);
    EXPECT_EQ (ring().count, 32) << "a discontinuous position restarts the count";
}

TEST_F (GroovePointRecorderFixture, ChangingModeEmptiesTheRing)
{
    offer (0, 32, 0.1);
    // The position runs on from the first offer, so the change of mode alone empties the ring.
    offer (32, 32, 0.1, true);
    EXPECT_EQ (ring().count, 32) << "only the manual-mode points";
    EXPECT_EQ (ring().points[0].centre, 0.1);
    EXPECT_FALSE (buffer.syncModeFlag);
}

TEST_F (GroovePointRecorderFixture, WarmupSkipsFramesAfterAReset)
{
    warmup = 100;
    offer (0, 64, 0.1);
    EXPECT_EQ (ring().count, 0);
    // The first offer uses up 64 of the 100 warm-up frames and this one the other 36, leaving 64 -
    // 36 = 28 to record.
    offer (64, 64, 0.1);
    EXPECT_EQ (ring().count, 28);
    EXPECT_EQ (ring().lastPosition, 127);
}

// Opening the microscope after a reset finds the warm-up where it would have been had it
// been open all along.
TEST_F (GroovePointRecorderFixture, WarmupCountsOnWhileNothingIsRecorded)
{
    warmup = 100;
    buffer.microscopeActive = false;
    offer (0, 64, 0.1);
    // A hidden microscope and a lifted cutter both let the warm-up count on, to 64 + 20 = 84. The
    // last offer then skips 16 frames and records 28 of its 44.
    offer (64, 20, 0.1, false, true);
    buffer.microscopeActive = true;
    offer (84, 44, 0.1);
    EXPECT_EQ (ring().count, 28);
    EXPECT_EQ (ring().lastPosition, 127);
    // The counter stops at the warm-up length, though 128 frames were offered.
    EXPECT_EQ (recorder.warmupCounter, 100u);
}

TEST_F (GroovePointRecorderFixture, WhatIsNotRecorded)
{
    // 0.05 lies inside the 0.06 that offer() passes as the inner radius.
    offer (0, 32, 0.05);
    EXPECT_EQ (ring().count, 0) << "inside the side's inner radius in sync mode";
    offer (0, 32, 0.05, true);
    EXPECT_EQ (ring().count, 32) << "manual mode has no inner radius";

    // Frames that are not recorded leave the earlier 32 points in place.
    offer (32, 32, 0.1, true, true);
    EXPECT_EQ (ring().count, 32) << "the lifted cutter cuts nothing";
    buffer.microscopeActive = false;
    offer (64, 32, 0.1, true);
    EXPECT_EQ (ring().count, 32) << "only while the microscope is shown";
}
