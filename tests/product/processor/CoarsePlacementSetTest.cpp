/*
 * Checks the set that gathers one side's audio as points, computes groove models from them and
 * hands those models to readers. The usual path is setRange, then setDiscParameters, storePoint or
 * loadInput, updateCoarsePlacement, and finally takeLatestModel or readPoints. Input changes raise
 * a changed flag, and an update that computes a model clears it and writes into a slot no reader
 * holds. Several tests wrap a call in RealtimeGuard to prove that it neither allocates nor, in
 * some, locks a mutex. The last two tests run the set inside a LatheEngine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/LatheEngine.h"
#include "engine/dsp/PlaybackEqualiser.h"
#include "product/processor/CoarsePlacementSet.h"
#include "support/RealtimeGuard.h"

namespace
{
constexpr double rate = 44100.0;
constexpr double outer = 0.146, inner = 0.06, width = 65e-6, land = 12.5e-6;

// A side of the given length whose disc parameters are set (variable pitch).
void configure (CoarsePlacementSet& set, double seconds, double rpm = 33.333333333333336, double fixedPitch = 0.0)
{
    // The fatal assertions need a void function, and a failure here leaves only this helper, not
    // the test that called it. The same speed goes to both calls.
    ASSERT_TRUE (set.setRange (0, (std::int64_t) (seconds * rate), rpm, 0.5, rate));
    ASSERT_TRUE (set.setDiscParameters (outer, inner, rpm, width, land, fixedPitch, 1.0, 1.0, 1.1140846016432676e-05,
                                        1.0, 1.0));
}

// A symmetric record whose six floats all scale with v, so one number tells records apart in the
// tests.
AudioSlotRecord recordOf (float v)
{
    return { { -v, v, v, -v, v / 10, v / 10 } };
}

// Both ends are inclusive, and every point outside them must be clear. Passing first > last, as in
// (1, 0), expects no gap at all.
void expectGapRange (const CoarsePlacementSet& set, int first, int last)
{
    for (int p = 0; p < set.getPointCount(); ++p)
        ASSERT_EQ (set.isInMarkerGap (p), p >= first && p <= last) << "point " << p;
}
} // namespace

TEST (CoarsePlacementSet, RangeGivesOnePointPer195thOfASecond)
{
    struct Case
    {
        std::int64_t begin, end;
        int points;
    };
    // A point spans 44100 / 195 = 226.15 samples, so 441000 samples fill exactly 1950 points and
    // one more sample opens another. The largest possible end must be capped rather than overflow
    // the count.
    for (const auto& c : { Case { 0, 441000, 1950 }, Case { 0, 441001, 1951 }, Case { 1000, 1000, 0 },
                           Case { 5000, 1000, 0 }, // end before begin: an empty side
                           Case { 0, std::numeric_limits<std::int64_t>::max(), CoarsePlacementSet::maximumPointCount } })
    {
        CoarsePlacementSet set;
        ASSERT_TRUE (set.setRange (c.begin, c.end, 33.333333333333336, 0.5, rate));
        EXPECT_EQ (set.getPointCount(), c.points) << c.begin << ".." << c.end;
        EXPECT_EQ (set.getSamplesPerPoint(), 226.15384615384616);
        EXPECT_DOUBLE_EQ (set.getSamplesPerRevolution(), 1.8 * rate);
        // The window holds whole samples, so 226.15 is rounded up to 227.
        EXPECT_EQ (set.pointWindow.end, 227);
    }
}

TEST (CoarsePlacementSet, PreEmphasisIsTheRiaaPlacementCurveOfTheRate)
{
    CoarsePlacementSet set;
    for (const double fs : { 44100.0, 352800.0 })
    {
        // A marker value in the filter's memory shows whether setRange replaces only the
        // coefficients or clears the running state too.
        set.riaaPreEmphasis.left.y1 = 0.25;
        ASSERT_TRUE (set.setRange (0, 441000, 33.333333333333336, 0.5, fs));
        EXPECT_EQ (set.riaaPreEmphasis.left.y1, 0.25); // the running state is kept

        StereoBiquadSection decode;
        designRiaaFilter (decode, 3, fs);
        for (const double f : { 20.0, 1000.0, 15000.0 })
        {
            // The responses are complex, so a product of 1 means that the two filters cancel in
            // phase as well as in gain.
            const auto flat = Biquad::responseAt (set.riaaPreEmphasis.coefficients, f / fs)
                              * Biquad::responseAt (decode.coefficients, f / fs);
            EXPECT_NEAR (std::abs (flat - 1.0), 0.0, 1e-9) << fs << " " << f;
        }
        EXPECT_NEAR (std::abs (Biquad::responseAt (set.riaaPreEmphasis.coefficients, 1000.0 / fs)), 1.0, 1e-12);
    }
}

TEST (CoarsePlacementSet, RefusesRatesAndSpeedsThatCannotBeSized)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double rpm, fraction, sampleRate;
    };
    // Every case is either not finite, not positive, or so extreme that the sizes derived from it
    // would be unusable: 1e-300 rpm, for example, makes a turn of practically endless length.
    for (const auto& c : { Case { 45.0, 0.5, nan }, Case { 45.0, 0.5, inf }, Case { 45.0, 0.5, -1.0 },
                           Case { 45.0, 0.5, 1e12 }, Case { nan, 0.5, rate }, Case { 0.0, 0.5, rate },
                           Case { 1e-300, 0.5, rate }, Case { 45.0, nan, rate } })
    {
        CoarsePlacementSet set;
        configure (set, 10.0);
        EXPECT_FALSE (set.setRange (0, 441000 * 2, c.rpm, c.fraction, c.sampleRate));
        // A refused call must change nothing: the 10 seconds set by configure still give 1950
        // points at the old rate and speed, although the call asked for 20 seconds.
        EXPECT_EQ (set.getPointCount(), 1950);
        EXPECT_EQ (set.getSampleRate(), rate);
        EXPECT_EQ (set.getSettings().rpm, 33.333333333333336);
    }
}

TEST (CoarsePlacementSet, ShorteningDropsLaterPointsAndLengtheningKeepsEarlierOnes)
{
    CoarsePlacementSet set;
    configure (set, 10.0);
    set.storePoint (10, recordOf (0.5f));
    set.storePoint (1500, recordOf (0.25f));

    // Point 1500 lies beyond the 975 that remain, so its record has to be erased. Otherwise it
    // would reappear when the range grows again.
    ASSERT_TRUE (set.setRange (0, 441000 / 2, 33.333333333333336, 0.5, rate)); // 975 points
    ASSERT_TRUE (set.setRange (0, 441000, 33.333333333333336, 0.5, rate));
    const auto block = set.copyInput();
    // A record is six floats, 24 bytes, and the block ends with the last filled point. Point 10
    // therefore gives 11 records.
    ASSERT_EQ (block.getSize(), 11u * 24u); // point 1500 dropped with the shortened end
    const auto* floats = static_cast<const float*> (block.getData());
    EXPECT_EQ (floats[10 * 6 + 1], 0.5f);      // kept

    AudioSlots copy;
    CoarsePlacementSettings settings;
    set.copyInputTo (copy, settings);
    // With one point left, the mean over filled points is simply that point's record.
    EXPECT_EQ (copy.filledCount(), 1);
    EXPECT_FLOAT_EQ ((float) copy.meanRecord()[AudioSlotRecord::maxMid], 0.5f);
}

// A hand-over to another quality moves every side on the audio thread: the span keeps its
// seconds (an odd end to the nearest sample), and the audio gathered over the side and its
// marker gaps stay.
TEST (CoarsePlacementSet, MovingToAnotherRateKeepsTheGatheredPointsWithoutAllocating)
{
    constexpr double fast = 8 * rate, slow = 4 * rate;
    CoarsePlacementSet set;
    // The span is 10 seconds and one sample at 352800 Hz, starting 2 seconds in. The extra sample
    // opens point 1950, which is why the side has 1951 points.
    ASSERT_TRUE (set.setRange (2 * (std::int64_t) fast, 2 * (std::int64_t) fast + 3528001, 45.0, 0.5, fast));
    set.setMarkers ({ 5.0 }, false);
    set.storePoint (10, recordOf (0.5f));
    set.storePoint (1950, recordOf (0.25f));
    // The block and the gap bits are copied before the guard starts, because making the copies
    // allocates.
    const auto gathered = set.copyInput();
    const auto gaps = [&set] {
        std::vector<bool> bits;
        for (int p = 0; p < set.getPointCount(); ++p)
            bits.push_back (set.isInMarkerGap (p));
        return bits;
    };
    const auto gapsBefore = gaps();
    // Marker times count from the start of the side, not of the project: 5 * 195 = 975 even though
    // the side begins at 2 seconds.
    ASSERT_TRUE (gapsBefore[975]);

    testsupport::RealtimeGuard guard;
    set.moveToRate (slow);
    // The counts are taken before the checks, so nothing the checks do can add to them.
    const auto counts = guard.stop();
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.mutexLocks, 0);

    EXPECT_EQ (set.getBeginSample(), 2 * (std::int64_t) slow);
    // Half of 3528001 is 1764000.5, which goes up to 1764001. The span still reaches into point
    // 1950, so the count stays at 1951.
    EXPECT_EQ (set.getEndSample(), 2 * (std::int64_t) slow + 1764001);
    EXPECT_EQ (set.getSampleRate(), slow);
    EXPECT_EQ (set.getRpm(), 45.0);
    EXPECT_DOUBLE_EQ (set.getSamplesPerPoint(), slow / 195.0);
    EXPECT_DOUBLE_EQ (set.getSamplesPerRevolution(), 60.0 / 45.0 * slow);
    // The window is sized anew for the slower rate, 176400 / 195 = 904.6 rounded up, and starts
    // unfilled.
    EXPECT_EQ (set.pointWindow.end, 905);
    EXPECT_EQ (set.pointWindow.fillCount, 0);
    EXPECT_EQ (set.getPointCount(), 1951);
    EXPECT_TRUE (set.copyInput() == gathered);
    EXPECT_EQ (gaps(), gapsBefore);

    // The filter has to follow the rate too, so its coefficients are compared with a fresh design
    // for 176400 Hz.
    StereoBiquadSection expected;
    designRiaaFilter (expected, 2, slow);
    EXPECT_EQ (set.riaaPreEmphasis.coefficients.b0, expected.coefficients.b0);
    EXPECT_EQ (set.riaaPreEmphasis.coefficients.a1, expected.coefficients.a1);
}

TEST (CoarsePlacementSet, MarkersSetTheGapBitsOfTheFollowingTwoSeconds)
{
    CoarsePlacementSet set;
    configure (set, 20.0);
    set.setMarkers ({ 10.0 }, false);
    // 10 * 195 = 1950 and 12 * 195 = 2340; the point at the closing time still belongs to the gap.
    expectGapRange (set, 1950, 2340);

    set.setMarkers ({ -1.0 }, false); // a marker before the side: only its gap's tail
    // The gap runs from -1 to 1 second, so clipping it to the side leaves points 0 to 195.
    expectGapRange (set, 0, 195);
    // The first gap ends 8 seconds before the side. The other two times are too large to turn into
    // a point index and must be dropped before any conversion. Each setMarkers call also replaces
    // the earlier markers.
    set.setMarkers ({ -10.0, 1e300, std::numeric_limits<double>::infinity() }, false);
    expectGapRange (set, 1, 0);
}

TEST (CoarsePlacementSet, MarkerGapsFollowRangeChanges)
{
    CoarsePlacementSet set;
    configure (set, 20.0);
    set.setMarkers ({ 10.0 }, false);
    ASSERT_TRUE (set.setRange (0, 441000 * 4, 33.333333333333336, 0.5, rate)); // longer
    expectGapRange (set, 1950, 2340);
    // Points are counted by time, not by angle, so the gap keeps its indices at the new speed. It
    // only has to survive the input being sized again.
    ASSERT_TRUE (set.setRange (0, 441000 * 4, 45.0, 0.5, rate)); // new speed re-sizes the input
    expectGapRange (set, 1950, 2340);
}

TEST (CoarsePlacementSet, SameDiscParametersRaiseChangedOnce)
{
    CoarsePlacementSet set;
    configure (set, 10.0);
    // The update clears the flag that configure raised; without it the next checks could not tell
    // a new change from the old one.
    set.updateCoarsePlacement();
    ASSERT_FALSE (set.hasChanged());
    ASSERT_TRUE (set.setDiscParameters (outer, inner, 33.333333333333336, width, land, 0.0, 1.0, 1.0,
                                        1.1140846016432676e-05, 1.0, 1.0));
    EXPECT_FALSE (set.hasChanged());
    ASSERT_TRUE (set.setDiscParameters (outer, inner, 33.333333333333336, width, 25e-6, 0.0, 1.0, 1.0,
                                        1.1140846016432676e-05, 1.0, 1.0));
    EXPECT_TRUE (set.hasChanged());
    // One value that is not finite refuses the whole call, so the land of the last accepted call
    // and the old inner radius both stay.
    EXPECT_FALSE (set.setDiscParameters (outer, std::numeric_limits<double>::infinity(), 33.333333333333336, width,
                                         land, 0.0, 1.0, 1.0, 1.1140846016432676e-05, 1.0, 1.0));
    EXPECT_EQ (set.getSettings().land, 25e-6);
    EXPECT_EQ (set.getSettings().innerRadius, inner);
}

TEST (CoarsePlacementSet, ReplayingTheSameAudioChangesNothing)
{
    CoarsePlacementSet set;
    configure (set, 10.0);
    set.storePoint (3, recordOf (0.5f));
    set.updateCoarsePlacement();
    // 1 / 2048 is 2^-11, below the tolerance, so the repeated point does not cause a new
    // computation. The step to 0.6 below is far above it.
    set.storePoint (3, recordOf (0.5f + 1.0f / 2048.0f)); // within 2^-10
    EXPECT_FALSE (set.hasChanged());
    set.storePoint (3, recordOf (0.6f));
    EXPECT_TRUE (set.hasChanged());

    testsupport::RealtimeGuard guard;
    set.storePoint (4, recordOf (0.1f));
    EXPECT_EQ (guard.stop().allocations, 0);
}

TEST (CoarsePlacementSet, AudioSlotsRoundTripByteForByte)
{
    CoarsePlacementSet empty;
    configure (empty, 1.0);
    EXPECT_EQ (empty.copyInput().getSize(), 0u) << "no point filled, none written";

    CoarsePlacementSet played;
    configure (played, 1.0);
    // Every third point up to 147 is filled, so the block needs 148 records, with empty ones in
    // between that must survive the round trip as empty.
    for (int p = 0; p < 150; p += 3)
        played.storePoint (p, recordOf (0.01f * (float) p));
    const auto block = played.copyInput();
    ASSERT_EQ (block.getSize(), 148u * 24u) << "written up to the last filled point";
    // Float 6 is the first value of record 1, which was never stored.
    EXPECT_EQ (static_cast<const float*> (block.getData())[6], -1.0f) << "an empty point among them is marked";

    CoarsePlacementSet restored;
    configure (restored, 1.0);
    ASSERT_TRUE (restored.loadInput (block));
    EXPECT_EQ (restored.copyInput(), block);
    EXPECT_TRUE (restored.hasChanged());
}

TEST (CoarsePlacementSet, LoadingRefusesNonFiniteRecordsAndIgnoresExtraBytes)
{
    CoarsePlacementSet source;
    configure (source, 1.0);
    source.storePoint (0, recordOf (0.5f));
    source.storePoint (194, recordOf (0.25f)); // the last point: the block covers the whole input
    const auto good = source.copyInput();

    CoarsePlacementSet target;
    configure (target, 1.0);
    ASSERT_TRUE (target.loadInput (good));

    auto bad = good;
    // The third float of record 7 is damaged, a point that was empty. One such value must refuse
    // the block before anything is copied, so the target keeps its earlier input.
    static_cast<float*> (bad.getData())[6 * 7 + 2] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE (target.loadInput (bad));
    EXPECT_EQ (target.copyInput(), good);

    auto longer = good;
    // 30 bytes are one record of 24 and 6 bytes over. The input already holds its 195 points, so
    // none of this has a place to go.
    longer.append ("0123456789abcdefghijklmnopqrstuvwxyz", 30); // a whole extra record and a partial one
    ASSERT_TRUE (target.loadInput (longer));
    EXPECT_EQ (target.copyInput(), good);

    ASSERT_TRUE (target.loadInput ({})); // an empty block: nothing recorded
    AudioSlots copy;
    CoarsePlacementSettings settings;
    target.copyInputTo (copy, settings);
    EXPECT_EQ (copy.filledCount(), 0);
}

TEST (CoarsePlacementSet, WriterSkipsTheReadersSlotAndTheNewest)
{
    CoarsePlacementSet set;
    configure (set, 5.0);
    auto recompute = [&set] {
        // The stored value depends on the last slot, giving 1, 2, 3, 2, 4, 2 over the six calls.
        // Each differs from the one before, so no update is skipped as unchanged.
        set.storePoint (0, recordOf ((float) set.getLastWrittenSlot() + 2.0f));
        set.updateCoarsePlacement();
        return set.getLastWrittenSlot();
    };
    EXPECT_EQ (recompute(), 0);
    EXPECT_EQ (recompute(), 1); // no reader yet: alternates
    const auto held = set.takeLatestModel(); // reader on slot 1
    // The reader holds slot 1, which is also the newest, so slot 0 is taken. After that the writer
    // avoids both slot 1 and its own latest result, which leaves it switching between 2 and 0.
    EXPECT_EQ (recompute(), 0);
    EXPECT_EQ (recompute(), 2);
    EXPECT_EQ (recompute(), 0);
    EXPECT_EQ (recompute(), 2);
    EXPECT_NE (held, nullptr);
}

TEST (CoarsePlacementSet, AHeldModelIsNeverRewritten)
{
    CoarsePlacementSet set;
    configure (set, 5.0);
    set.updateCoarsePlacement();
    const auto first = set.takeLatestModel();
    ASSERT_NE (first, nullptr);
    // A copy of the contents, since comparing the held model with itself would prove nothing.
    const auto firstPoints = first->points;
    const auto firstCount = first->count;

    // The editor takes newer models while the microscope keeps the first one.
    for (int i = 1; i <= 6; ++i)
    {
        set.storePoint (i, recordOf (0.9f));
        set.updateCoarsePlacement();
        set.takeLatestModel();
    }
    EXPECT_EQ (first->count, firstCount);
    ASSERT_EQ (first->points.size(), firstPoints.size());
    // The comparison is byte by byte, so even a rewrite that gave nearly equal radii would fail.
    EXPECT_EQ (std::memcmp (first->points.data(), firstPoints.data(), firstPoints.size() * sizeof (CoarsePoint)), 0);
}

TEST (CoarsePlacementSet, NothingIsRecomputedWhileOfflineOrUnchanged)
{
    CoarsePlacementSet set;
    configure (set, 5.0);
    set.setOffline (true);
    // The skipped update must leave the flag raised. Otherwise the change would be lost once the
    // set is back online.
    set.updateCoarsePlacement();
    EXPECT_EQ (set.getLastWrittenSlot(), -1);
    EXPECT_TRUE (set.hasChanged());
    set.setOffline (false);
    set.updateCoarsePlacement();
    EXPECT_EQ (set.getLastWrittenSlot(), 0);
    set.updateCoarsePlacement();
    // An unchanged input is not computed again; a second run would have moved on to slot 1.
    EXPECT_EQ (set.getLastWrittenSlot(), 0);

    CoarsePlacementSet empty;
    configure (empty, 0.0);
    empty.updateCoarsePlacement();
    // A side without points publishes no model at all, unlike a side without disc parameters,
    // which publishes one with a count of 0.
    EXPECT_EQ (empty.takeLatestModel(), nullptr);
}

TEST (CoarsePlacementSet, WithoutSettingsTheModelHasNoPoints)
{
    CoarsePlacementSet set;
    ASSERT_TRUE (set.setRange (0, 441000, 45.0, 0.5, rate));
    set.updateCoarsePlacement();
    const auto model = set.takeLatestModel();
    ASSERT_NE (model, nullptr);
    EXPECT_EQ (model->count, 0);
}

TEST (CoarsePlacementSet, ReadPointsExtrapolatesAroundTheNewestModel)
{
    CoarsePlacementSet set;
    configure (set, 10.0, 60.0); // 195 points per revolution
    std::vector<CoarsePoint> out (1);

    // No model yet: a groove spread evenly over 1000 revolutions.
    set.readPoints (195 * 10, out);
    // Point 1950 is 10 turns in, 0.01 of the 1000 turns, so the radius has fallen by 0.01 * 0.086
    // = 0.00086.
    EXPECT_NEAR (out[0].radius, outer - (outer - inner) * 0.01, 1e-15);
    EXPECT_EQ (out[0].halfWidth, -width / 2);

    // The newest model is read even though no reader ever took one.
    set.updateCoarsePlacement();
    struct Case
    {
        std::int64_t point;
        double radius;
    };
    const auto lastRadius = set.takeLatestModel()->lastRadius;
    // Before the side the spiral continues outward by 77.5e-6 per turn, so -390 lies two turns
    // out. Stored points run from 0 to 1949; from 1950 on, the last radius is held.
    for (const auto& c : { Case { -195, outer + width + land }, Case { -390, outer + 2 * (width + land) },
                           Case { 0, outer }, Case { 195, outer - (width + land) }, Case { 1950, lastRadius },
                           Case { 100000, lastRadius } })
    {
        set.readPoints (c.point, out);
        EXPECT_NEAR (out[0].radius, c.radius, 1e-12) << "point " << c.point;
        EXPECT_NEAR (out[0].halfWidth, -width / 2, 1e-15) << "point " << c.point;
    }

    std::vector<CoarsePoint> many (400);
    testsupport::RealtimeGuard guard;
    // The 400 points run from -200 to 199, so a single read crosses from extrapolated to stored
    // points, and entry 200 is point 0.
    set.readPoints (-200, many);
    EXPECT_EQ (guard.stop().allocations, 0);
    EXPECT_NEAR (many[200].radius, outer, 1e-15);
}

TEST (CoarsePlacementSet, ServesTheEngineAsItsSidesCoarseSets)
{
    LatheEngine engine ([] { return std::make_unique<CoarsePlacementSet>(); });
    engine.oversamplingMode = 1;
    ASSERT_TRUE (engine.prepare (1, 44100.0));
    // The range arrives in project samples and is converted for the side, which runs at four times
    // the project rate here: 44100 becomes 4 * 44100 = 176400, still 1 second.
    ASSERT_TRUE (engine.setProjectRange (44100, 441000, 45.0, 44100.0));
    // The cast is valid because the factory given to the engine creates nothing but
    // CoarsePlacementSet objects.
    const auto& side = static_cast<const CoarsePlacementSet&> (*engine.disc.sides[0]);
    EXPECT_EQ (side.getBeginSample(), 176400);
    EXPECT_DOUBLE_EQ (side.getSampleRate(), 176400.0);
    EXPECT_DOUBLE_EQ (side.getRpm(), 45.0);
    EXPECT_DOUBLE_EQ (side.getSamplesPerPoint(), 176400.0 / 195.0);

    engine.setSideCount (2);
    const auto& added = static_cast<const CoarsePlacementSet&> (*engine.disc.sides[1]);
    // A side added later starts with an empty range. It takes the engine's rate, but not the 45
    // rpm of the first side.
    EXPECT_EQ (added.getBeginSample(), 0);
    EXPECT_EQ (added.getEndSample(), 0);
    EXPECT_DOUBLE_EQ (added.getSampleRate(), 176400.0);
    EXPECT_DOUBLE_EQ (added.getRpm(), 33.333333333333336);
    const auto times = engine.getSectionTimes();
    EXPECT_DOUBLE_EQ (times[0].first, 1.0);
    EXPECT_DOUBLE_EQ (times[0].second, 10.0);
}

TEST (CoarsePlacementSet, SeekOfTheModelReadsItsPointsWithoutAllocating)
{
    LatheEngine engine ([] { return std::make_unique<CoarsePlacementSet>(); });
    ASSERT_TRUE (engine.prepare (1, 48000.0));
    auto& side = static_cast<CoarsePlacementSet&> (*engine.disc.sides[0]);
    // The sample rate comes from the prepared model, so the times below stay in seconds whatever
    // rate the engine runs at.
    const double rate = engine.model->sampleRate;
    ASSERT_TRUE (side.setRange (0, static_cast<std::int64_t> (600 * rate), 33.333333333333336, 0.5, rate));
    ASSERT_TRUE (side.setDiscParameters (0.146, 0.06, 33.333333333333336, 65e-6, 12.5e-6, 0.0, 1.0, 1.0,
                                         1.1140846016432676e-05, 1.0, 1.0));
    engine.model->manualMode = 0;
    engine.model->position.modelPosition = static_cast<std::int64_t> (60 * rate);
    // This reset runs before the guard, so the counts cover a repeated reset at 60 seconds and the
    // seek to 120.
    engine.model->reset();

    testsupport::RealtimeGuard guard;
    engine.model->reset();
    engine.model->seek (static_cast<std::int64_t> (120 * rate));
    const auto counts = guard.stop();
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.deallocations, 0);
    // The side's settings, its published model and its marker bits are read without waiting
    // on its mutexes.
    EXPECT_EQ (counts.mutexLocks, 0);

    // Without a computed model the seek finds the synthetic spiral's radius where the cut
    // stands, the look-ahead (half a revolution and one sample) before the position.
    const double v = (120 * rate - engine.model->groovePitch.lookAheadLength - 2) / side.getSamplesPerPoint();
    std::vector<CoarsePoint> points (2);
    side.readPoints (static_cast<std::int64_t> (std::floor (v)), points);
    // The cut falls between two points, so the radius is interpolated linearly. 120 seconds is
    // point 23400, and half a turn is 175.5 points, which puts the cut near point 23224.5, about
    // 66 turns into the synthetic spiral.
    const double expected = points[0].radius + (v - std::floor (v)) * (points[1].radius - points[0].radius);
    EXPECT_NEAR (engine.model->groovePitch.grooveRadius, expected, 1e-12);
}
