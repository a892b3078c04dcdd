/*
 * Checks the state a LatheModel holds after prepare, reset and seek, without running audio blocks
 * through it. The fixture's prepare swaps in a single fake side and prepares the model at the
 * wanted rate, so it has to run before a test touches that side. Tests then spoil or set fields,
 * call reset or seek, and read the delay lines, windows and counters directly. A manual reset
 * builds a blank groove from the side's width and land, while a sync reset seeks and so takes its
 * histories from the side's coarse points. The seek results are compared with ExpectedSeek, which
 * recomputes them sample by sample from the same point function.
 */
#include "engine/LatheModel.h"
#include "tests/engine/cutting/FakeCoarseSet.h"
#include "tests/support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using enginetest::FakeCoarseSet;

namespace
{
constexpr double rpm33 = 33.333333333333336;

// A model with one fake side prepared at rate with the given speed; the side starts at
// begin (oversampled samples) and its coarse points come from the fake's pointAt.
class ModelFixture : public ::testing::Test
{
protected:
    // Can be called again within a test: the old side is dropped and the same model is prepared
    // anew. The side must be complete before model.prepare, which carries its range over to the
    // model's rate.
    void prepare (double rate, double discRpm = rpm33, std::int64_t begin = 0)
    {
        model.sides.clear();
        model.sides.push_back (std::make_unique<FakeCoarseSet> (live));
        side().setRange (begin, begin + static_cast<std::int64_t> (600 * rate), discRpm, 0.5, rate);
        // 195 coarse points per second at any rate, so one point spans about 492.3 samples at 96
        // kHz and 246.2 at 48 kHz. The fraction is why the tests round when going between samples
        // and points.
        side().cutSide.samplesPerPoint = rate / 195.0;
        side().cutSide.samplesPerRevolution = 60.0 / discRpm * rate;
        side().cutSide.beginSample = begin;
        model.rpm = discRpm;
        model.prepare (1234, rate);
    }

    // The cast holds because prepare puts nothing but a FakeCoarseSet into sides; call it only
    // after prepare.
    FakeCoarseSet& side() { return static_cast<FakeCoarseSet&> (*model.sides.front()); }

    std::shared_ptr<int> live = std::make_shared<int> (0);
    LatheModel model;
};

// Age counts back from the latest value, so age 0 is the newest and length - 1 the oldest one
// still held.
double newest (DelayLine& line) { return line.atAge (0); }
double oldest (DelayLine& line) { return line.atAge (line.getLength() - 1); }
} // namespace

TEST_F (ModelFixture, LatencyIsPickupFootprintAndUnevennessCentre)
{
    struct Case
    {
        double fs;
        int footprint, centre;
    };
    // Both lengths are fixed times turned into samples: the footprint is about 0.89 ms (85 samples
    // at 96 kHz, 171 at 192 kHz) and the centre about 0.70 ms (67 and 134).
    const Case cases[] { { 176400.0, 157, 123 }, { 192000.0, 171, 134 }, { 96000.0, 85, 67 } };
    for (const auto& c : cases)
    {
        prepare (c.fs);
        const auto& playback = model.playback;
        EXPECT_EQ (model.grooveFootprint.getLineLength(), static_cast<std::uint32_t> (c.footprint)) << c.fs;
        EXPECT_EQ (playback.unevenness.centreDelay(), c.centre) << c.fs;
        EXPECT_GT (playback.latency(), c.centre) << c.fs; // the pickup's own delay comes on top
        EXPECT_EQ (model.getLatency(), playback.latency() + c.footprint) << c.fs;
        EXPECT_EQ (model.cutAlignment.inputAlignDelay.getLength(), static_cast<std::uint32_t> (c.footprint));
        EXPECT_EQ (model.cutAlignment.halfWidthAlignDelay.getLength(), static_cast<std::uint32_t> (c.footprint));
    }
}

TEST_F (ModelFixture, PrepareKeepsGeneratorAmountsAndRefreshesTheFootprintSpeed)
{
    // Set before prepare, and with a zero among them, so that a prepare falling back to default
    // amounts would show.
    model.clicksL.amount = 0.3;
    model.clicksR.amount = 0.0;
    model.crackleL.amount = 0.7;
    prepare (96000.0, 45.0);
    EXPECT_EQ (model.clicksL.amount, 0.3);
    EXPECT_EQ (model.clicksR.amount, 0.0);
    EXPECT_EQ (model.crackleL.amount, 0.7);
    EXPECT_EQ (model.clicksL.sampleRate, 96000.0);
    EXPECT_DOUBLE_EQ (model.grooveFootprint.samplesPerRevolution, 60.0 / 45.0 * 96000.0);
    EXPECT_EQ (model.grooveBuffer.sampleRate, 96000.0);
}

TEST_F (ModelFixture, FixedPitchSmootherPassesAConstantAtEveryRate)
{
    for (const double fs : { 88200.0, 192000.0, 384000.0 })
    {
        prepare (fs);
        side().cutSide.fixedPitch = 0.0002;
        // The reset comes after the pitch is set, and the check begins with the first sample, so a
        // smoother still ramping towards the pitch would fail.
        model.reset();
        for (int i = 0; i < 1000; ++i)
            ASSERT_NEAR (model.groovePitch.fixedPitchSmoother.process (0.0002), 0.0002, 1e-18) << fs << " Hz, sample " << i;
    }
}

TEST_F (ModelFixture, PrepareSetsTheSidesToTheNewRate)
{
    prepare (96000.0);
    // From 0.1 s to 1 s at 96 kHz. Preparing at 192 kHz must keep those times, which doubles the
    // sample numbers to 19200 and 192000.
    side().setRange (9600, 96000, rpm33, 0.5, 96000.0);
    model.prepare (1, 192000.0);
    EXPECT_EQ (side().getBeginSample(), 19200);
    EXPECT_EQ (side().getEndSample(), 192000);
    EXPECT_EQ (side().getSampleRate(), 192000.0);
}

TEST_F (ModelFixture, ManualResetStartsABlankGroove)
{
    prepare (96000.0);
    model.manualMode = 1;
    // The values up to the reset are deliberately stale, so a field the reset forgets to set is
    // noticed.
    model.position.manualSamplePosition = 5000;
    model.position.captureRevolution = 7;
    model.grooveBuffer.writeIndex = 3;
    side().window.start = 999;
    side().window.fillCount = 12;
    model.reset();
    EXPECT_EQ (model.position.manualSamplePosition, 0);
    EXPECT_EQ (model.position.captureRevolution, 1);
    EXPECT_EQ (model.groovePitch.grooveRadius, 0.0);
    const double w = side().cutSide.grooveWidth, land = side().cutSide.land;
    // Samples per revolution rounded to the nearest whole number: 1.8 s at 96 kHz gives 172800.
    const double q = std::floor (60.0 / rpm33 * 96000.0 + 0.5);
    auto& radii = model.groovePitch.previousRevolutionRadius;
    EXPECT_DOUBLE_EQ (model.groovePitch.grooveSpacing, w + land);
    // The previous revolution is a ramp falling by one pitch, land + w, over q samples. The oldest
    // entry is a full pitch out from radius 0, and the newest, length - 1 samples later, is lower
    // by that many steps of (land + w) / q.
    EXPECT_DOUBLE_EQ (newest (radii), (land + w) / q * (q - radii.getLength() + 1));
    EXPECT_DOUBLE_EQ (oldest (radii), land + w);
    // Half widths are kept negative, so the spacing average is the pitch plus the half width:
    // (land + w) - w / 2.
    EXPECT_DOUBLE_EQ (model.groovePitch.spacingAverage.average(), land + w / 2.0);
    EXPECT_DOUBLE_EQ (model.groovePitch.halfWidthMinWindow.root(), -w / 2.0);
    EXPECT_EQ (model.groovePlacement.landMaxWindow.root(), 0.0);
    EXPECT_EQ (model.grooveBuffer.writeIndex, 0);
    // Positions start at 0, so -1 is the one just before the first sample.
    EXPECT_EQ (model.grooveBuffer.recording->lastPosition, -1);
    EXPECT_TRUE (model.grooveFootprint.restart);
    EXPECT_EQ (model.groovePoints.warmupCounter, 0u);
    // The end of the first coarse point, rounded up to a whole sample: 492.3 becomes 493.
    EXPECT_EQ (side().window.end, static_cast<std::int64_t> (std::ceil (96000.0 / 195.0)));
    EXPECT_EQ (side().window.fillCount, 0);
}

TEST_F (ModelFixture, SyncResetSeeksTheModelPositionAndRestartsTheWarmUp)
{
    prepare (96000.0);
    model.manualMode = 0;
    model.position.modelPosition = 3 * 96000;
    model.reset();
    EXPECT_EQ (side().fetched.size(), 1u);
    EXPECT_EQ (model.seekedSide, 0);
    EXPECT_EQ (model.groovePoints.warmupCounter, 0u); // the seek set it, the reset clears it afterwards
    EXPECT_EQ (model.groovePitch.markerGapPoint, 3 * 195);

    model.seek (3 * 96000);
    EXPECT_EQ (model.groovePoints.warmupCounter, model.grooveFootprint.radiusLine.getLength());
}

// The seek's histories recomputed point by point from the coarse points it should read.
struct ExpectedSeek
{
    // The side is held by reference, but the scales are copied, so they must be set on the model
    // before this is built.
    const FakeCoarseSet& side;
    double spp, lateral, vertical;

    // Floor rather than a plain cast, because j may lie before the side's begin: j = -1 belongs to
    // point -1, where truncation would give 0.
    CoarsePoint at (std::int64_t j) const { return side.pointAt (static_cast<std::int64_t> (std::floor (j / spp))); }

    // Cubic interpolation between points k and k + 1, with slopes taken as half the difference of
    // each point's neighbours. It gives e at t = 0 and reaches f as t nears 1, and it reads points
    // k - 1 to k + 2.
    double radius (std::int64_t j) const
    {
        const double v = j / spp;
        const auto k = static_cast<std::int64_t> (std::floor (v));
        const double t = v - std::floor (v);
        const double e = side.pointAt (k).radius, f = side.pointAt (k + 1).radius;
        const double m1 = (f - side.pointAt (k - 1).radius) / 2.0, m2 = (side.pointAt (k + 2).radius - e) / 2.0;
        return e + m1 * t + (3 * (f - e) - 2 * m1 - m2) * t * t + (2 * (e - f) + m1 + m2) * t * t * t;
    }

    // verticalMin is negative, so it pushes both walls outwards. With the scales 0.8 and 1.3 and
    // the test's mean values, inner is about -16e-6 - 6.5e-6 = -22.5e-6 and outer +22.5e-6.
    double inner (std::int64_t j) const { return lateral * at (j).lateralMin + vertical * at (j).verticalMin; }
    double outer (std::int64_t j) const { return lateral * at (j).lateralMax - vertical * at (j).verticalMin; }
};

TEST_F (ModelFixture, SeekFillsEveryHistoryFromThePointsItFetched)
{
    const double fs = 48000.0;
    prepare (fs, rpm33, 480000);
    model.groovePitch.lateralScale = 0.8;
    model.groovePitch.verticalScale = 1.3;
    // Every field differs from point to point, so a point read from outside the fetched run
    // (which gives the run's end) shows.
    side().pointAt = [] (std::int64_t k) {
        const double x = static_cast<double> (k);
        CoarsePoint p;
        p.radius = 0.14 - 1e-7 * x - 3e-11 * x * x;
        p.halfWidth = -30e-6 - 1e-9 * std::sin (0.3 * x);
        p.lateralMin = -20e-6 - 1e-8 * std::cos (0.7 * x);
        p.lateralMax = 20e-6 + 1e-8 * std::sin (1.1 * x);
        p.verticalMin = -5e-6 + 2e-9 * std::cos (0.5 * x);
        return p;
    };
    auto& h = model.groovePitch;
    auto& land = model.groovePlacement;
    const double spp = fs / 195.0;
    const ExpectedSeek expected { side(), spp, model.groovePitch.lateralScale, model.groovePitch.verticalScale };

    // Positions relative to the side's begin: at the begin (negative points), inside a point,
    // far into the side.
    for (const std::int64_t p : { std::int64_t { 0 }, std::int64_t { 17 }, std::int64_t { 123457 }, std::int64_t { 3000000 } })
    {
        side().fetched.clear();
        model.seek (480000 + p);

        // The groove histories end at p0, behind the sought position by the length of the spacing
        // window; only the land maximum below runs right up to p.
        const std::int64_t p0 = p - h.spacingMaxWindow.getSize();
        const std::int64_t wall = h.previousRevolutionWall.getLength(), revolution = h.previousRevolutionRadius.getLength();
        const std::int64_t landLength = land.landMaxWindow.getSize();
        const auto k0 = static_cast<std::int64_t> (std::floor (p0 / spp));
        const auto k1 = static_cast<std::int64_t> (std::floor ((p0 - revolution) / spp));
        ASSERT_EQ (side().fetched.size(), 1u);
        // The oldest radius falls in point k1, and its slope needs the point before, hence k1 - 1.
        // The upper bound follows from sample p - 1, the newest one read: for p = 17 that is point
        // 0, giving 2.
        EXPECT_EQ (side().fetched[0].first, k1 - 1) << p;
        EXPECT_EQ (side().fetched[0].second, static_cast<std::int64_t> (std::floor ((p - 1) / spp)) + 2) << p;
        if (p == 0)
        {
            // At the begin the history lies wholly before the side, more than a second of points
            // back, so negative point numbers must be fetched too.
            EXPECT_LT (side().fetched[0].first, -195);
        }

        const double b = side().pointAt (k0).halfWidth;
        // k1 is one revolution before k0 and the radius shrinks along the side, so this difference
        // is the positive pitch.
        const double pitch = side().pointAt (k1).radius - side().pointAt (k0).radius;
        EXPECT_DOUBLE_EQ (h.halfWidthAverage.average(), b);
        EXPECT_DOUBLE_EQ (h.halfWidthMinWindow.root(), b);
        EXPECT_DOUBLE_EQ (h.spacingAverage.average(), b + pitch);
        EXPECT_DOUBLE_EQ (h.grooveSpacing, pitch);

        for (std::int64_t age = 0; age < revolution; ++age)
            ASSERT_DOUBLE_EQ (h.previousRevolutionRadius.atAge (static_cast<std::uint32_t> (age)), expected.radius (p0 - 1 - age))
                << "position " << p << ", age " << age;
        EXPECT_DOUBLE_EQ (h.grooveRadius, expected.radius (p0 - 1));

        for (std::int64_t age = 0; age < wall; ++age)
        {
            const std::int64_t j = p0 - 1 - age;
            ASSERT_DOUBLE_EQ (h.previousRevolutionWall.atAge (static_cast<std::uint32_t> (age)), expected.at (j).halfWidth + expected.inner (j));
            const auto pair = h.lookAheadWallDelay.atAge (static_cast<std::uint32_t> (age));
            ASSERT_DOUBLE_EQ (pair.left, expected.inner (j));
            ASSERT_DOUBLE_EQ (pair.right, expected.outer (j));
        }

        // Start values far outside the real ones, which are tens of micrometres, so the first
        // sample replaces them.
        double landMax = -1.0, landMin = 1.0;
        for (std::int64_t j = p - landLength; j < p; ++j)
            landMax = std::max (landMax, expected.outer (j));
        // This window takes up where the wall line stops: that line's oldest entry is sample p0 -
        // wall, and the window ends one sample earlier.
        for (std::int64_t j = p0 - wall - landLength; j < p0 - wall; ++j)
            landMin = std::min (landMin, expected.inner (j));
        EXPECT_DOUBLE_EQ (land.landMaxWindow.root(), landMax);
        EXPECT_DOUBLE_EQ (land.landMinWindow.root(), landMin);
        EXPECT_EQ (model.groovePitch.markerGapPoint, static_cast<int> (std::floor (p / spp)));
    }
}

TEST_F (ModelFixture, SeekReadsTheMarkerGapOfItsPoint)
{
    prepare (48000.0);
    side().markerGaps.assign (400, false);
    side().markerGaps[390] = true;
    // Point 390 starts exactly two seconds in, at sample 96000.
    model.seek (static_cast<std::int64_t> (std::ceil (390 * 48000.0 / 195.0)));
    EXPECT_EQ (model.groovePitch.markerGapPoint, 390);
    EXPECT_TRUE (model.groovePitch.inMarkerGap);

    side().markersBusy = true;
    model.seek (0);
    EXPECT_EQ (model.groovePitch.markerGapPoint, -1); // read again by the cut once the markers are free
    EXPECT_FALSE (model.groovePitch.inMarkerGap);
}

TEST_F (ModelFixture, ResetAndSeekAllocateNothingOncePrepared)
{
    // The slow speed makes a revolution 3.6 s long, or 691200 samples.
    prepare (192000.0, 16.666666666666668);
    model.manualMode = 0;
    model.position.modelPosition = 10 * 192000;
    // The fake logs its fetches in this vector. Reserving room, which the later clear keeps, stops
    // the log itself from counting as an allocation.
    side().fetched.reserve (8);
    model.reset(); // warm every path once
    side().fetched.clear();

    testsupport::RealtimeGuard guard;
    model.reset();
    model.seek (20 * 192000);
    model.manualMode = 1;
    model.reset();
    model.resetState();
    // Counting ends here, before the expectations, so what the test framework does is left out.
    const auto counts = guard.stop();
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.deallocations, 0);
    EXPECT_EQ (counts.mutexLocks, 0);
}
