#include "engine/cutting/GrooveFootprint.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
GrooveFootprint preparedAt (double fs, double rpm)
{
    GrooveFootprint footprint;
    footprint.prepare (fs);
    footprint.setDiscSpeed (rpm);
    return footprint;
}
} // namespace

TEST (GrooveFootprint, LineLengthAt96k)
{
    EXPECT_EQ (preparedAt (96000.0, 33.333333333333336).innerLine.getLength(), 85u);
    // Slower speeds than the floor do not lengthen the revolution.
    EXPECT_DOUBLE_EQ (preparedAt (96000.0, 10.0).samplesPerRevolution, 345600.0);
}

TEST (GrooveFootprint, ZeroWidthOnlyDelays)
{
    auto footprint = preparedAt (96000.0, 45.0);
    const auto n = footprint.innerLine.getLength();
    for (std::uint32_t i = 0; i < 3 * n; ++i)
    {
        double inner = 1e-5 * i, outer = inner, radius = 0.06 + 1e-4 * i;
        footprint.process (inner, outer, radius);
        const double expectedInner = i < n ? 0.0 : 1e-5 * (i - n);
        EXPECT_DOUBLE_EQ (inner, expectedInner) << i;
        EXPECT_DOUBLE_EQ (outer, expectedInner) << i;
        EXPECT_DOUBLE_EQ (radius, i < n ? 0.0 : 0.06 + 1e-4 * (i - n)) << i;
    }
}

TEST (GrooveFootprint, CarvesTheSamplesBeforeAWideCut)
{
    struct Case { double rpm, radius, m; std::uint32_t carved; };
    for (const Case c : { Case { 100.0 / 3.0, 0.1, 13.75, 13 }, Case { 50.0 / 3.0, 0.05, 55.0, 55 } })
    {
        SCOPED_TRACE (c.rpm);
        auto footprint = preparedAt (96000.0, c.rpm);
        for (int i = 0; i < 100; ++i)
        {
            double inner = 0.0, outer = 0.0, radius = c.radius;
            footprint.process (inner, outer, radius);
        }
        double inner = -50e-6, outer = 50e-6, radius = c.radius;
        footprint.process (inner, outer, radius);

        const double m = 50e-6 * footprint.samplesPerRevolution / (c.radius * 2.0 * M_PI);
        EXPECT_NEAR (m, c.m, 0.01);
        EXPECT_LT (c.carved, footprint.innerLine.getLength());

        for (std::uint32_t a = 1; a <= c.carved; ++a)
        {
            EXPECT_NEAR (footprint.innerLine.atAge (a), -50e-6 + 50e-6 * a / m, 1e-12) << a;
            EXPECT_NEAR (footprint.outerLine.atAge (a), 50e-6 - 50e-6 * a / m, 1e-12) << a;
        }
        EXPECT_EQ (footprint.innerLine.atAge (c.carved + 1), 0.0);
        EXPECT_EQ (footprint.outerLine.atAge (c.carved + 1), 0.0);
    }
}

TEST (GrooveFootprint, RestartFillsTheLinesAndRadiusIsFloored)
{
    auto footprint = preparedAt (48000.0, 33.333333333333336);
    footprint.restart = true;
    double inner = -1e-5, outer = 2e-5, radius = 0.01;
    footprint.process (inner, outer, radius);
    EXPECT_FALSE (footprint.restart);
    EXPECT_EQ (inner, -1e-5);
    EXPECT_EQ (outer, 2e-5);
    EXPECT_EQ (radius, 0.048);
}
