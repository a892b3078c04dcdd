/*
 * Checks the computation that turns the audio extremes gathered per point into groove radii,
 * widths and summary values. The first test covers the point-count helpers; the others size an
 * AudioSlots input with reset, store records or marker gaps in it, run computeCoarsePlacement and
 * read the model back. Points stand for time at 195 per second whatever the speed, so 195 * 30
 * points make a 30 second side, while the number of points in one turn depends on rpm.
 */
#include <gtest/gtest.h>

#include <random>

#include "product/processor/CoarsePlacementComputation.h"

namespace
{
constexpr double outer = 0.146, width = 65e-6, land = 12.5e-6;

// A fixedPitch of 0 selects variable pitch, where land, groove width and audio decide the spacing.
// excursionScale is left at its default, so tests that need it read it from the returned struct.
CoarsePlacementSettings discSettings (double rpm = 33.333333333333336, double fixedPitch = 0.0)
{
    CoarsePlacementSettings s;
    s.outerRadius = outer;
    s.innerRadius = 0.06;
    s.grooveWidth = width;
    s.minimumWidth = 5.4999999999999995e-05;
    s.land = land;
    s.markerGapPitch = 5e-4;
    s.markerGapSeconds = 2.0;
    s.fixedPitch = fixedPitch;
    s.parametersSet = true;
    s.rpm = rpm;
    return s;
}

// Gap between the inner edge of the previous turn and the outer edge of point i.
double landAt (const CoarsePlacementModel& m, int i, int perRevolution)
{
    // Needs i >= perRevolution: a negative difference would turn into a huge index in the cast.
    const auto& prev = m.points[(std::size_t) (i - perRevolution)];
    const auto& pt = m.points[(std::size_t) i];
    // halfWidth is negative, so adding it moves inward and subtracting it moves outward. For
    // silent turns 77.5e-6 apart, each edge lies 32.5e-6 from its centre, which leaves 77.5e-6 -
    // 65e-6 = 12.5e-6, the configured land.
    return (prev.radius + prev.halfWidth + prev.lateralMin + prev.verticalMin)
           - (pt.radius + pt.lateralMax - pt.verticalMin - pt.halfWidth);
}

// A seeded programme: every point played, loud passages and quiet ones.
AudioSlots loudProgramme (int n)
{
    AudioSlots input;
    input.reset (n);
    // The seed fixes the generator's sequence, but the standard leaves the distribution's mapping
    // to the library, so tests on this programme should check bounds rather than exact radii.
    std::mt19937 rng (1234);
    std::uniform_real_distribution<float> level (0.0f, 1.0f);
    for (int i = 0; i < n; ++i)
    {
        // Points 0 to 499 are quiet and 500 to 1499 loud, then the cycle repeats, so the pitch has
        // to widen and narrow again several times on a long side.
        const float loudness = (i / 500) % 3 == 0 ? 0.05f : 1.0f;
        const float mid = loudness * level (rng), side = loudness * level (rng);
        input.store (i, { { -mid, mid * level (rng), side, -side * level (rng), mid * 0.1f, side * 0.1f } });
    }
    return input;
}
} // namespace

TEST (CoarsePlacementComputation, PointsPerRevolutionAndLookAhead)
{
    struct Case
    {
        double rpm;
        int points, lookAhead;
    };
    // A turn lasts 60 / rpm seconds, so 45 rpm gives 195 * 60 / 45 = 260 points. Half of 351 is
    // 175.5 and half of 195 is 97.5; both look-aheads come out rounded up.
    for (const auto& c : { Case { 33.333333333333336, 351, 176 }, Case { 45.0, 260, 130 }, Case { 78.0, 150, 75 },
                           Case { 60.0, 195, 98 } })
    {
        EXPECT_EQ (pointsPerRevolution (c.rpm), c.points) << c.rpm;
        EXPECT_EQ (lookAheadPoints (c.points, 0.5), c.lookAhead) << c.rpm;
    }
    // The unrounded value lies just below 351. Truncating it would give 350, so the integer count
    // relies on rounding.
    EXPECT_EQ (exactPointsPerRevolution (33.333333333333336), 350.99999999999994);
}

TEST (CoarsePlacementComputation, FixedPitchFallsByThePitchPerRevolution)
{
    const auto s = discSettings (45.0, 100e-6);
    AudioSlots input;
    input.reset (195 * 30);
    CoarsePlacementModel model;
    computeCoarsePlacement (s, model, input);

    ASSERT_EQ (model.count, 195 * 30);
    EXPECT_EQ (model.points[0].radius, outer);
    // At 45 rpm, points 260 apart are exactly one turn apart, so their radii must differ by the
    // whole fixed pitch.
    for (int i = 0; i + 260 < model.count; ++i)
    {
        ASSERT_NEAR (model.points[(std::size_t) i].radius - model.points[(std::size_t) i + 260].radius, 100e-6, 1e-12);
        ASSERT_EQ (model.points[(std::size_t) i].halfWidth, -width / 2);
    }
    EXPECT_EQ (model.lastRadius, model.points[(std::size_t) model.count - 1].radius);
}

TEST (CoarsePlacementComputation, FixedPitchMovesSmoothlyThroughAMarkerGap)
{
    const auto s = discSettings (45.0, 100e-6);
    AudioSlots input;
    input.reset (195 * 30);
    input.setMarkerGap (1950, 2340);
    CoarsePlacementModel model;
    computeCoarsePlacement (s, model, input);

    auto step = [&model] (int i) { return model.points[(std::size_t) i].radius - model.points[(std::size_t) i + 1].radius; };
    // One turn is 260 points, so the per-point fall goes from about 3.8e-7 outside the gap to
    // about 1.9e-6 inside it.
    const double fixedStep = 100e-6 / 260, gapStep = 5e-4 / 260;
    EXPECT_NEAR (step (1900), fixedStep, 1e-15);
    EXPECT_LT (step (1950), fixedStep + 0.05 * (gapStep - fixedStep)); // no jump into the gap
    // Close to the gap's end the step has settled to within a thousandth of the gap pitch. Just
    // after the end it is already falling, and by point 2700 it is back at the fixed pitch.
    EXPECT_NEAR (step (2300), gapStep, 1e-3 * gapStep);
    EXPECT_LT (step (2341), gapStep);
    EXPECT_NEAR (step (2700), fixedStep, 1e-3 * fixedStep);
}

TEST (CoarsePlacementComputation, VariablePitchWithoutAudioFallsByLandAndWidth)
{
    for (const double rpm : { 33.333333333333336, 45.0, 78.0 })
    {
        const auto s = discSettings (rpm);
        const int P = pointsPerRevolution (rpm);
        AudioSlots input;
        input.reset (195 * 20);
        CoarsePlacementModel model;
        computeCoarsePlacement (s, model, input);

        EXPECT_EQ (model.points[0].radius, outer) << rpm;
        for (int i = 0; i + P < model.count; ++i)
        {
            const auto& a = model.points[(std::size_t) i];
            // Silence leaves the tightest spacing allowed: 12.5e-6 + 65e-6 = 77.5e-6 per turn at
            // every speed.
            ASSERT_NEAR (a.radius - model.points[(std::size_t) (i + P)].radius, land + width, 1e-12) << rpm << " " << i;
            ASSERT_NEAR (a.halfWidth, -width / 2, 1e-15);
        }
        EXPECT_NEAR (model.land[0].value, land, 1e-12);
    }
}

TEST (CoarsePlacementComputation, LoudAudioWidensThePitchButKeepsTheLand)
{
    const auto s = discSettings();
    const int n = 195 * 60, P = 351;
    const auto input = loudProgramme (n);
    CoarsePlacementModel model;
    computeCoarsePlacement (s, model, input);

    ASSERT_EQ (model.count, n);
    double worstExcursion = 0.0;
    for (int i = 0; i < n; ++i)
    {
        // The first turn has no neighbour further out, so there is no land to measure yet.
        if (i >= P)
        {
            ASSERT_GE (landAt (model, i, P), land - 1e-12) << "point " << i;
        }
        // The groove may stand still but must never move back outward, however quickly a loud
        // passage gives way to a quiet one.
        ASSERT_LE (model.points[(std::size_t) i].radius, i > 0 ? model.points[(std::size_t) i - 1].radius : outer);
        const auto& pt = model.points[(std::size_t) i];
        worstExcursion = std::max ({ worstExcursion, std::abs (pt.lateralMin), std::abs (pt.lateralMax) });
    }
    const double revolutions = (double) (n - 1) / exactPointsPerRevolution (s.rpm);
    // The mean pitch over about 33.3 turns must exceed 1.2 * 77.5e-6 = 93e-6, which shows that the
    // audio really widened the spiral.
    EXPECT_GT ((outer - model.lastRadius) / revolutions, 1.2 * (land + width));

    // The summary values are compared in steps of 1e-7, so rounding may take the reported land up
    // to half a step below the real one.
    EXPECT_GE (model.land[0].value, land - 0.5e-7);
    EXPECT_FALSE (model.land[0].isEmpty());
    EXPECT_NEAR (model.excursion[0].value, std::round (worstExcursion / 1e-7) * 1e-7, 1e-15);
    EXPECT_GT (model.widestWidth[0].value, width);
    for (const auto state : model.segmentStates)
        EXPECT_EQ (state, CoarsePlacementModel::playedNow);
}

TEST (CoarsePlacementComputation, UnplayedPointsTakeTheMeanOfThePlayedOnes)
{
    AudioSlots input;
    input.reset (195 * 10);
    input.store (5, { { -0.5f, 0.5f, 0.2f, -0.2f, 0.0f, 0.0f } });
    input.store (6, { { -0.3f, 0.3f, 0.4f, -0.4f, 0.0f, 0.0f } });
    input.setMarkerGap (100, 120);
    const auto s = discSettings();
    CoarsePlacementModel model;
    computeCoarsePlacement (s, model, input);

    // The two stored points average (0.5 + 0.3) / 2 = 0.4 laterally and (0.2 + 0.4) / 2 = 0.3
    // vertically, and point 500 was never stored. Point 5 below keeps its own 0.5.
    EXPECT_NEAR (model.points[500].lateralMax, 0.4 * s.excursionScale, 1e-12);
    EXPECT_NEAR (model.points[500].verticalMax, 0.3 * s.excursionScale, 1e-12);
    EXPECT_EQ (model.points[110].lateralMax, 0.0); // marker gaps carry no audio
    EXPECT_NEAR (model.points[5].lateralMax, 0.5 * s.excursionScale, 1e-12);
}

TEST (CoarsePlacementComputation, SegmentsReportPlayedPartsAndEmptySegmentsArePlayedNow)
{
    AudioSlots input;
    input.reset (60); // fewer points than segments: every other segment is empty
    for (int i = 0; i < 30; ++i)
        input.store (i, { { -0.1f, 0.1f, 0.1f, -0.1f, 0.0f, 0.0f } });
    CoarsePlacementModel model;
    computeCoarsePlacement (discSettings(), model, input);

    for (int seg = 0; seg < CoarsePlacementModel::numSegments; ++seg)
    {
        // Segment seg covers points 60 * seg / 120 up to, but not including, 60 * (seg + 1) / 120,
        // in integer division. Segment 0 covers 0 to 0 and is empty, segment 1 holds point 0, and
        // segment 61 holds point 30, the first one not stored.
        const bool empty = 60 * seg / 120 == 60 * (seg + 1) / 120;
        const int expected = empty || seg < 60 ? CoarsePlacementModel::playedNow : CoarsePlacementModel::unplayed;
        EXPECT_EQ (model.segmentStates[(std::size_t) seg], expected) << "segment " << seg;
    }
}

TEST (CoarsePlacementComputation, WithoutSettingsTheModelIsEmptiedOfEarlierResults)
{
    const auto input = loudProgramme (195 * 10);
    CoarsePlacementModel model;
    computeCoarsePlacement (discSettings(), model, input);
    ASSERT_GT (model.count, 0);

    // The same model is passed again, so results left from the first run would show here.
    auto unset = discSettings();
    unset.parametersSet = false;
    computeCoarsePlacement (unset, model, input);
    EXPECT_EQ (model.count, 0);
    EXPECT_TRUE (model.excursion[0].isEmpty());
    EXPECT_EQ (model.segmentStates[0], CoarsePlacementModel::unplayed);
}
