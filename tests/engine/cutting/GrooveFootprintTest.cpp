#include "engine/cutting/GrooveFootprint.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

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

namespace
{
// The carve in its plainest form, every cell with its own division.
void processCellByCell (GrooveFootprint& f, double& inner, double& outer, double& radius)
{
    radius = std::max (radius, f.minRadius);
    const double delayedInner = f.innerLine.process (inner);
    const double delayedOuter = f.outerLine.process (outer);
    const double delayedRadius = f.radiusLine.process (radius);
    const double m = std::min (f.maxWidth, std::max (0.0, outer - inner)) * 0.5 * f.samplesPerRevolution / (radius * 2.0 * M_PI);
    const auto carved = std::min (static_cast<std::uint32_t> (m), f.innerLine.getLength() - 1);
    const double centre = (inner + outer) / 2.0;
    for (std::uint32_t a = 1; a <= carved; ++a)
    {
        f.innerLine.atAge (a) = std::min (f.innerLine.atAge (a), inner + (centre - inner) * a / m);
        f.outerLine.atAge (a) = std::max (f.outerLine.atAge (a), outer + (centre - outer) * a / m);
    }
    inner = delayedInner;
    outer = delayedOuter;
    radius = delayedRadius;
}

std::uint64_t bits (double x)
{
    std::uint64_t b;
    std::memcpy (&b, &x, sizeof b);
    return b;
}
} // namespace

// Walls that jump, creep (with a NaN edge now and then), touch and cross, at rates and speeds that carve a few cells or
// nearly the whole line, through every wrap of the lines, cut in runs of several lengths:
// each output and each cell must equal the plain cut's bit for bit.
TEST (GrooveFootprint, CarveEqualsThePlainCellByCellCut)
{
    struct Case { double fs, rpm; };
    for (const Case c : { Case { 96000.0, 100.0 / 3.0 }, Case { 192000.0, 50.0 / 3.0 }, Case { 384000.0, 45.0 }, Case { 44100.0, 78.0 } })
    {
        SCOPED_TRACE (c.fs);
        auto fast = preparedAt (c.fs, c.rpm);
        auto plain = preparedAt (c.fs, c.rpm);
        const auto length = fast.getLineLength();
        std::vector<double> inner (40 * length), outer (inner.size()), radius (inner.size());
        std::mt19937 random (11);
        std::uniform_real_distribution<double> unit (-1.0, 1.0);
        double centre = 0.0, width = 60e-6;
        for (std::size_t i = 0; i < inner.size(); ++i)
        {
            const auto kind = (i / (5 * length)) % 4;
            if (kind == 0)
                centre += 2e-7 * unit (random); // creeping: the bounds decide
            else if (kind == 1)
                centre = 30e-6 * unit (random); // jumping: the exact cut decides
            else if (kind == 2)
                width = 160e-6 * (0.5 + 0.5 * unit (random)); // up to past the widest cut
            else
                width = i % 3 == 0 ? 0.0 : -10e-6; // touching and crossing walls
            inner[i] = centre - width / 2.0;
            outer[i] = centre + width / 2.0;
            radius[i] = 0.05 + 0.02 * unit (random);
            if (kind == 0 && i % 101 == 0) // a NaN edge, which later cuts reach
                (i % 202 == 0 ? inner[i] : outer[i]) = std::numeric_limits<double>::quiet_NaN();
        }
        auto plainInner = inner, plainOuter = outer, plainRadius = radius;
        for (std::size_t i = 0; i < inner.size(); ++i)
            processCellByCell (plain, plainInner[i], plainOuter[i], plainRadius[i]);
        for (std::size_t i = 0, run = 1; i < inner.size(); i += run, run = run % 33 + 8)
        {
            const auto n = static_cast<int> (std::min (run, inner.size() - i));
            fast.process (inner.data() + i, outer.data() + i, radius.data() + i, n);
        }
        for (std::size_t i = 0; i < inner.size(); ++i)
        {
            ASSERT_EQ (bits (inner[i]), bits (plainInner[i])) << i;
            ASSERT_EQ (bits (outer[i]), bits (plainOuter[i])) << i;
            ASSERT_EQ (bits (radius[i]), bits (plainRadius[i])) << i;
        }
        for (std::uint32_t a = 0; a < length; ++a)
        {
            ASSERT_EQ (bits (fast.innerLine.atAge (a)), bits (plain.innerLine.atAge (a))) << a;
            ASSERT_EQ (bits (fast.outerLine.atAge (a)), bits (plain.outerLine.atAge (a))) << a;
        }
    }
}

// A block whose first frame carves the whole line reaches the cells its later frames hand
// out, which must leave carved: run lengths at and past where the carve reaches them.
TEST (GrooveFootprint, ACarveReachingALaterFrameOfTheBlockCutsItsCellFirst)
{
    for (const std::size_t run : { 1u, 2u, 3u, 6u })
    {
        SCOPED_TRACE (run);
        auto fast = preparedAt (96000.0, 50.0 / 3.0);
        auto plain = preparedAt (96000.0, 50.0 / 3.0);
        const auto length = fast.getLineLength();
        // Crossed walls fill the lines without carving; they lie outside every later cut.
        std::vector<double> inner (length + run, 20e-6), outer (inner.size(), -20e-6), radius (inner.size(), 0.048);
        inner[length] = -fast.maxWidth / 2.0; // the widest cut at the innermost radius: the whole line
        outer[length] = fast.maxWidth / 2.0;
        auto plainInner = inner, plainOuter = outer, plainRadius = radius;
        for (std::size_t i = 0; i < inner.size(); ++i)
            processCellByCell (plain, plainInner[i], plainOuter[i], plainRadius[i]);
        fast.process (inner.data(), outer.data(), radius.data(), static_cast<int> (length));
        fast.process (inner.data() + length, outer.data() + length, radius.data() + length, static_cast<int> (run));
        for (std::size_t i = 0; i < inner.size(); ++i)
        {
            ASSERT_EQ (bits (inner[i]), bits (plainInner[i])) << i;
            ASSERT_EQ (bits (outer[i]), bits (plainOuter[i])) << i;
        }
        for (std::uint32_t a = 0; a < length; ++a)
        {
            ASSERT_EQ (bits (fast.innerLine.atAge (a)), bits (plain.innerLine.atAge (a))) << a;
            ASSERT_EQ (bits (fast.outerLine.atAge (a)), bits (plain.outerLine.atAge (a))) << a;
        }
    }
}
