/*
 * Checks the tracer that slides a stylus tip along the two groove walls and reports where it
 * rests. Every sample enters a history, and the output belongs to the centre of that window, so it
 * lags the input by half the window length. Speed, radius and tip geometry set how far around the
 * centre the tracer searches for contact, and a wall that drops away too fast leaves the tip
 * flying until it lands. The tests drive a prepared tracer mostly one sample at a time, reading
 * angle, search width and contact after a trace.
 */
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/playback/StylusTracer.h"
#include "support/RealtimeGuard.h"

namespace
{
constexpr double fs = 96000.0;

struct PreparedTracer : StylusTracer
{
    // Preparing in the constructor lets each test change geometry, speed or angle at once and
    // start from a fresh history.
    explicit PreparedTracer (double rate = fs) { prepare (rate); }

    // One pair of wall values (left: wall side 0, right: wall side 1) at radius r.
    StereoFrame trace (StereoFrame walls, double r)
    {
        // Each call is a run of one sample and pushes the history on by one, so calling it to look
        // at a value also moves the tracer.
        StereoFrame out;
        process (&walls, &r, &out, 1);
        return out;
    }

    // The same value on both walls; the position of the tip on wall side `side`.
    double trace (double wall, double r, int side)
    {
        const StereoFrame out = trace ({ wall, wall }, r);
        return side == 0 ? out.left : out.right;
    }
};

double angleAt (PreparedTracer& tracer, double radius)
{
    // The angle is read after a sample has been traced at the radius, since it is that sample
    // which brings the new radius in.
    tracer.trace ({}, radius);
    return tracer.angleDegrees();
}
} // namespace

TEST (StylusTracer, HistoryHoldsTheLargestWindowAtTheInnermostRadius)
{
    // The lengths are odd, so the window has a true centre: 41 values at 96 kHz leave 20 on each
    // side, which is the widest search allowed there.
    const std::pair<double, int> cases[] = { { 44100.0, 19 }, { 96000.0, 41 }, { 192000.0, 79 }, { 768000.0, 313 } };
    for (const auto& [rate, length] : cases)
    {
        PreparedTracer tracer (rate);
        EXPECT_EQ (tracer.windowLength(), length) << rate;
        // The largest contact window at the slowest speed and innermost radius still fits.
        auto g = tracer.getGeometry();
        g.contactHalfLength = 1.0;
        g.tipLength = 1.0;
        tracer.setGeometry (g);
        tracer.setRpm (1.0);
        tracer.trace ({}, 0.0);
        EXPECT_LE (tracer.searchHalfWidth(), length / 2) << rate;
    }
}

TEST (StylusTracer, AutomaticTrackingAngleFollowsTheArm)
{
    struct Case
    {
        double offsetAngle, radius, expected, tolerance;
    };
    // The angle is limited to 6 degrees either way. Cases that reach the limit have zero
    // tolerance, because they must give the limit itself and not a rounded formula result.
    const Case cases[] = {
        { 20.0, 0.1, -1.03, 0.005 },
        { 20.0, 0.146, 3.50, 0.005 },
        { 20.0, 0.3, 6.0, 0.0 },   // the formula gives 25.6 degrees
        { 30.0, 0.1, -6.0, 0.0 },  // the formula gives -11 degrees
    };
    for (const auto& c : cases)
    {
        PreparedTracer tracer;
        auto g = tracer.getGeometry();
        g.offsetAngle = c.offsetAngle;
        tracer.setGeometry (g);
        EXPECT_NEAR (angleAt (tracer, c.radius), c.expected, c.tolerance) << c.offsetAngle << " " << c.radius;
    }
}

TEST (StylusTracer, RadiiBelowTheInnermostAreTracedThere)
{
    PreparedTracer inside, innermost;
    // Exact equality shows that 1 cm is handled as the same radius as 4.8 cm, for the angle as
    // well as for the search width. This bounds the window the history must hold.
    EXPECT_EQ (angleAt (inside, 0.01), angleAt (innermost, 0.048));
    EXPECT_EQ (inside.searchHalfWidth(), innermost.searchHalfWidth());
}

TEST (StylusTracer, ManualAngleIsLimitedAndIgnoresTheRadius)
{
    const std::pair<double, double> cases[] = { { 2.5, 2.5 }, { 10.0, 6.0 }, { -8.0, -6.0 } };
    for (const auto& [requested, expected] : cases)
    {
        PreparedTracer tracer;
        tracer.setManualAngle (requested);
        EXPECT_EQ (angleAt (tracer, 0.07), expected);
        EXPECT_EQ (angleAt (tracer, 0.14), expected);
    }
    // Going back to automatic must drop the stored 3 degrees and follow the radius again, giving
    // the same angle as the 20 degree arm at 0.1.
    PreparedTracer tracer;
    tracer.setManualAngle (3.0);
    tracer.setAutomaticAngle();
    EXPECT_NEAR (angleAt (tracer, 0.1), -1.03, 0.005);
}

TEST (StylusTracer, ATipBelowOneStepReturnsTheDelayedCentre)
{
    PreparedTracer tracer;
    auto g = tracer.getGeometry();
    g.contactHalfLength = 1.0e-9;
    g.tipLength = 1.0e-9;
    tracer.setGeometry (g);
    // At 96 kHz this is 41 / 2 = 20 samples, the distance from the newest value to the centre of
    // the window.
    const int delay = tracer.windowLength() / 2;

    std::vector<StereoFrame> in (500), out (500);
    for (size_t i = 0; i < in.size(); ++i)
    {
        // Every seventh sample jumps by 0.3 mm. With a search width of zero even such spikes must
        // come out untouched, with no flight or smoothing.
        const double x = std::sin (0.37 * (double) i) * 1.0e-4 + 3.0e-4 * (i % 7 == 0);
        in[i] = { x, -2.0 * x };
        out[i] = tracer.trace (in[i], 0.1);
    }
    EXPECT_EQ (tracer.searchHalfWidth(), 0);
    // The first outputs are left out because their centre precedes the first input. Comparing
    // bytes rather than values would also show a changed sign of zero.
    for (size_t i = (size_t) delay; i < in.size(); ++i)
        ASSERT_EQ (std::memcmp (&out[i], &in[i - (size_t) delay], sizeof (StereoFrame)), 0) << i;
}

TEST (StylusTracer, AGentleWallIsTracedWithTheCentreDelay)
{
    PreparedTracer tracer;
    tracer.setManualAngle (0.0);
    const int delay = tracer.windowLength() / 2;
    double worst[2] = {};
    std::vector<double> in;
    for (int i = 0; i < 9600; ++i)
    {
        // The wall's peak acceleration is only about 0.8 m/s2, (2 pi 100)^2 * 2e-6, so the tip
        // should follow it without leaving it.
        in.push_back (2.0e-6 * std::sin (2.0 * M_PI * 100.0 * i / fs));
        const StereoFrame out = tracer.trace ({ in.back(), in.back() }, 0.1);
        if (i >= delay)
            for (int side = 0; side < 2; ++side)
                worst[side] = std::max (worst[side], std::abs ((side == 0 ? out.left : out.right) - in[(size_t) (i - delay)]));
    }
    for (int side = 0; side < 2; ++side)
    {
        // The bound is one hundredth of the wall's amplitude and leaves room for the small offset
        // caused by the tip's own shape.
        EXPECT_LT (worst[side], 2.0e-8) << side;
        EXPECT_TRUE (tracer.isInContact (side)) << side;
    }
}

TEST (StylusTracer, AWallFallingFasterThanRetentionMakesTheStylusFly)
{
    // Wall side 0 is held from above and flies when its wall drops; side 1 the other way.
    for (int wallSide : { 0, 1 })
    {
        PreparedTracer tracer;
        tracer.setManualAngle (0.0);
        // The step leads away from the tip: down for side 0, up for side 1. The 2000 flat samples
        // first let the tip settle at zero.
        const double away = wallSide == 0 ? -1.0e-3 : 1.0e-3;
        for (int i = 0; i < 2000; ++i)
            tracer.trace (0.0, 0.1, wallSide);

        int flying = 0, landedAt = -1;
        double lastOut = 0.0;
        // The search for a landing ends after half a second at 96 kHz. If the tip stays in the
        // air, landedAt remains -1 and the check below fails.
        for (int i = 0; i < 48000 && landedAt < 0; ++i)
        {
            lastOut = tracer.trace (away, 0.1, wallSide);
            // Contact before take-off, while the step is still crossing the history, does not
            // count as landing, hence the test for earlier flying samples.
            if (! tracer.isInContact (wallSide))
                ++flying;
            else if (flying > 0)
                landedAt = i;
        }
        EXPECT_GT (flying, 10) << wallSide;
        EXPECT_GT (landedAt, 0) << wallSide;
        // Once landed it rests on the new wall again.
        for (int i = 0; i < 9600; ++i)
            lastOut = tracer.trace (away, 0.1, wallSide);
        EXPECT_NEAR (lastOut, away, 1.0e-9) << wallSide;
    }
}

TEST (StylusTracer, WhileFlyingTheStylusStaysOffTheWall)
{
    PreparedTracer tracer;
    tracer.setManualAngle (0.0);
    const int delay = tracer.windowLength() / 2;
    std::vector<double> in;
    bool sawFlight = false;
    for (int i = 0; i < 4800; ++i)
    {
        in.push_back (i < 1000 ? 0.0 : -1.0e-3);
        const double out = tracer.trace (in.back(), 0.1, 0);
        if (! tracer.isInContact (0))
        {
            sawFlight = true;
            // The output is compared with the wall at the window's centre, not with the newest
            // input. Flight can start only after the drop at sample 1000, so the index is in
            // range.
            ASSERT_GE (out, in[(size_t) (i - delay)]) << i; // above the wall it rides on
        }
    }
    // Without this the test would pass even if the tip stayed in contact, as the loop checks
    // flying samples only.
    EXPECT_TRUE (sawFlight);
}

// Each tip's position depends on its own wall only, and a run traces as its samples traced
// one by one, across profile rebuilds, bit for bit. The walls' steps make both tips fly now
// and then. The tips are large enough for the parabolic refinement but in the last case; the
// second case searches the whole window the history holds, whose oldest value a run must keep
// until its last search; the radius of the last two falls ever faster, so that runs end at
// every place within a group of samples.
TEST (StylusTracer, EachWallIsTracedOnItsOwnAndRunsTraceAsSingleSamples)
{
    struct Case
    {
        double contactHalfLength, tipLength, rpm, outerRadius, radiusCurve;
        bool refined, wholeWindow;
    };
    const double longest = StylusTracer::maxContactHalfLength, usualTip = StylusGeometry {}.tipLength;
    for (const Case& t : { Case { longest, usualTip, 33.333333333333336, 0.06, 0.0, true, false },
                           Case { longest, 1.0, 16.666666666666668, 0.04, 0.0, true, true },
                           Case { longest, usualTip, 33.333333333333336, 0.06, 2.0e-10, true, false },
                           Case { 3.3e-6, usualTip, 33.333333333333336, 0.06, 2.0e-10, false, false } })
    {
        SCOPED_TRACE (testing::Message() << "contact half-length " << t.contactHalfLength << ", tip length " << t.tipLength
                                         << ", radius curve " << t.radiusCurve);
        auto geometry = StylusGeometry {};
        geometry.contactHalfLength = t.contactHalfLength;
        geometry.tipLength = t.tipLength;
        // The first tracer gets all samples in one call and the second gets the same samples
        // singly. The third shares their left wall but has another right wall, so any leak from
        // right to left would show in its left output.
        PreparedTracer run, single, otherRight;
        for (auto* tracer : { &run, &single, &otherRight })
        {
            tracer->setGeometry (geometry);
            tracer->setRetentionAccel (300.0, 700.0);
            tracer->setRpm (t.rpm);
        }
        const int n = 3000;
        std::vector<StereoFrame> walls (n), other (n), a (n), b (n), c (n);
        std::vector<double> radius (n);
        for (int i = 0; i < n; ++i)
        {
            // The square wave flips every 200 samples, a step of 0.4 mm on the left wall and 0.2
            // mm on the right, which throws the tips off. The fast sine keeps the contact point
            // moving between steps.
            const double x = 1.0e-5 * std::sin (0.05 * i) + 4.0e-5 * std::sin (0.9 * i) + ((i / 200) % 2 == 0 ? 2.0e-4 : -2.0e-4);
            walls[(size_t) i] = { x, 0.5 * x - 1.0e-6 * std::cos (0.3 * i) };
            other[(size_t) i] = { x, 2.0e-5 * std::sin (0.7 * i) };
            radius[(size_t) i] = t.outerRadius - 2.0e-7 * i - t.radiusCurve * i * i;
        }
        run.process (walls.data(), radius.data(), a.data(), n);
        otherRight.process (other.data(), radius.data(), c.data(), n);
        bool flew[2] = {};
        for (int i = 0; i < n; ++i)
        {
            b[(size_t) i] = single.trace (walls[(size_t) i], radius[(size_t) i]);
            // Contact is sampled after each single step, as a whole run would show only its final
            // state.
            flew[0] = flew[0] || ! single.isInContact (0);
            flew[1] = flew[1] || ! single.isInContact (1);
        }
        // The width is read after the last sample, at the smallest radius of the run. Three steps
        // either side is the dividing line between the cases marked refined and the last one.
        EXPECT_EQ (single.searchHalfWidth() >= 3, t.refined) << single.searchHalfWidth();
        if (t.wholeWindow)
        {
            EXPECT_EQ (single.searchHalfWidth(), single.windowLength() / 2);
        }
        // Both tips must have flown at some point, or the comparisons would say nothing about
        // flight state carried within a run.
        EXPECT_TRUE (flew[0] && flew[1]);
        // Byte equality is required because splitting a run must not alter even the rounding.
        ASSERT_EQ (std::memcmp (a.data(), b.data(), sizeof (StereoFrame) * a.size()), 0);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ (std::memcmp (&a[(size_t) i].left, &c[(size_t) i].left, sizeof (double)), 0) << i;
    }
}

TEST (StylusTracer, ProcessingAllocatesNothing)
{
    PreparedTracer tracer;
    // The guard starts after the tracer has been prepared, so only tracing and the angle change
    // below are watched.
    testsupport::RealtimeGuard guard;
    double sum = 0.0;
    for (int i = 0; i < 20000; ++i)
    {
        if (i == 10000)
            tracer.setManualAngle (2.0);
        const double x = 1.0e-5 * std::sin (i * 0.01);
        // The radius shrinks from 0.14 to 0.12 over the loop, so the work caused by a changing
        // radius is covered along with plain tracing.
        const StereoFrame out = tracer.trace ({ x, -x }, 0.14 - i * 1.0e-6);
        sum += out.left + out.right;
    }
    EXPECT_TRUE (guard.stop().isClean());
    EXPECT_TRUE (std::isfinite (sum));
}
