#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/playback/StylusTracer.h"
#include "support/RealtimeGuard.h"

namespace
{
constexpr double fs = 96000.0;

struct PreparedTracer : StylusTracer
{
    explicit PreparedTracer (int side, double rate = fs) : StylusTracer (side) { prepare (rate); }
};

double angleAt (StylusTracer& tracer, double radius)
{
    tracer.process (0.0, radius);
    return tracer.angleDegrees();
}
} // namespace

TEST (StylusTracer, HistoryHoldsTheLargestWindowAtTheInnermostRadius)
{
    const std::pair<double, int> cases[] = { { 44100.0, 19 }, { 96000.0, 41 }, { 192000.0, 79 }, { 768000.0, 313 } };
    for (const auto& [rate, length] : cases)
    {
        PreparedTracer tracer (0, rate);
        EXPECT_EQ (tracer.windowLength(), length) << rate;
        // The largest contact window at the slowest speed and innermost radius still fits.
        auto g = tracer.getGeometry();
        g.contactHalfLength = 1.0;
        g.tipLength = 1.0;
        tracer.setGeometry (g);
        tracer.setRpm (1.0);
        tracer.process (0.0, 0.0);
        EXPECT_LE (tracer.searchHalfWidth(), length / 2) << rate;
    }
}

TEST (StylusTracer, AutomaticTrackingAngleFollowsTheArm)
{
    struct Case
    {
        double offsetAngle, radius, expected, tolerance;
    };
    const Case cases[] = {
        { 20.0, 0.1, -1.03, 0.005 },
        { 20.0, 0.146, 3.50, 0.005 },
        { 20.0, 0.3, 6.0, 0.0 },   // the formula gives 25.6 degrees
        { 30.0, 0.1, -6.0, 0.0 },  // the formula gives -11 degrees
    };
    for (const auto& c : cases)
    {
        PreparedTracer tracer (0);
        auto g = tracer.getGeometry();
        g.offsetAngle = c.offsetAngle;
        tracer.setGeometry (g);
        EXPECT_NEAR (angleAt (tracer, c.radius), c.expected, c.tolerance) << c.offsetAngle << " " << c.radius;
    }
}

TEST (StylusTracer, RadiiBelowTheInnermostAreTracedThere)
{
    PreparedTracer inside (0), innermost (0);
    EXPECT_EQ (angleAt (inside, 0.01), angleAt (innermost, 0.048));
    EXPECT_EQ (inside.searchHalfWidth(), innermost.searchHalfWidth());
}

TEST (StylusTracer, ManualAngleIsLimitedAndIgnoresTheRadius)
{
    const std::pair<double, double> cases[] = { { 2.5, 2.5 }, { 10.0, 6.0 }, { -8.0, -6.0 } };
    for (const auto& [requested, expected] : cases)
    {
        PreparedTracer tracer (1);
        tracer.setManualAngle (requested);
        EXPECT_EQ (angleAt (tracer, 0.07), expected);
        EXPECT_EQ (angleAt (tracer, 0.14), expected);
    }
    PreparedTracer tracer (1);
    tracer.setManualAngle (3.0);
    tracer.setAutomaticAngle();
    EXPECT_NEAR (angleAt (tracer, 0.1), -1.03, 0.005);
}

TEST (StylusTracer, ATipBelowOneStepReturnsTheDelayedCentre)
{
    PreparedTracer tracer (0);
    auto g = tracer.getGeometry();
    g.contactHalfLength = 1.0e-9;
    g.tipLength = 1.0e-9;
    tracer.setGeometry (g);
    const int delay = tracer.windowLength() / 2;

    std::vector<double> in (500), out (500);
    for (size_t i = 0; i < in.size(); ++i)
    {
        in[i] = std::sin (0.37 * (double) i) * 1.0e-4 + 3.0e-4 * (i % 7 == 0);
        out[i] = tracer.process (in[i], 0.1);
    }
    EXPECT_EQ (tracer.searchHalfWidth(), 0);
    for (size_t i = (size_t) delay; i < in.size(); ++i)
        ASSERT_EQ (out[i], in[i - (size_t) delay]) << i;
}

TEST (StylusTracer, AGentleWallIsTracedWithTheCentreDelay)
{
    for (int wallSide : { 0, 1 })
    {
        PreparedTracer tracer (wallSide);
        tracer.setManualAngle (0.0);
        const int delay = tracer.windowLength() / 2;
        double worst = 0.0;
        std::vector<double> in;
        for (int i = 0; i < 9600; ++i)
        {
            in.push_back (2.0e-6 * std::sin (2.0 * M_PI * 100.0 * i / fs));
            const double out = tracer.process (in.back(), 0.1);
            if (i >= delay)
                worst = std::max (worst, std::abs (out - in[(size_t) (i - delay)]));
        }
        EXPECT_LT (worst, 2.0e-8) << wallSide;
        EXPECT_TRUE (tracer.isInContact());
    }
}

TEST (StylusTracer, AWallFallingFasterThanRetentionMakesTheStylusFly)
{
    // Wall side 0 is held from above and flies when its wall drops; side 1 the other way.
    for (int wallSide : { 0, 1 })
    {
        PreparedTracer tracer (wallSide);
        tracer.setManualAngle (0.0);
        const double away = wallSide == 0 ? -1.0e-3 : 1.0e-3;
        for (int i = 0; i < 2000; ++i)
            tracer.process (0.0, 0.1);

        int flying = 0, landedAt = -1;
        double lastOut = 0.0;
        for (int i = 0; i < 48000 && landedAt < 0; ++i)
        {
            lastOut = tracer.process (away, 0.1);
            if (! tracer.isInContact())
                ++flying;
            else if (flying > 0)
                landedAt = i;
        }
        EXPECT_GT (flying, 10) << wallSide;
        EXPECT_GT (landedAt, 0) << wallSide;
        // Once landed it rests on the new wall again.
        for (int i = 0; i < 9600; ++i)
            lastOut = tracer.process (away, 0.1);
        EXPECT_NEAR (lastOut, away, 1.0e-9) << wallSide;
    }
}

TEST (StylusTracer, WhileFlyingTheStylusStaysOffTheWall)
{
    PreparedTracer tracer (0);
    tracer.setManualAngle (0.0);
    const int delay = tracer.windowLength() / 2;
    std::vector<double> in;
    bool sawFlight = false;
    for (int i = 0; i < 4800; ++i)
    {
        in.push_back (i < 1000 ? 0.0 : -1.0e-3);
        const double out = tracer.process (in.back(), 0.1);
        if (! tracer.isInContact())
        {
            sawFlight = true;
            ASSERT_GE (out, in[(size_t) (i - delay)]) << i; // above the wall it rides on
        }
    }
    EXPECT_TRUE (sawFlight);
}

TEST (StylusTracer, ProcessingAllocatesNothing)
{
    PreparedTracer tracer (1);
    testsupport::RealtimeGuard guard;
    double sum = 0.0;
    for (int i = 0; i < 20000; ++i)
    {
        if (i == 10000)
            tracer.setManualAngle (2.0);
        sum += tracer.process (1.0e-5 * std::sin (i * 0.01), 0.14 - i * 1.0e-6);
    }
    EXPECT_TRUE (guard.stop().isClean());
    EXPECT_TRUE (std::isfinite (sum));
}
