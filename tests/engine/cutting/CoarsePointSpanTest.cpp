#include "engine/cutting/CoarsePointSpan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <random>

namespace
{
std::int64_t directPoint (std::int64_t position, const CutSide& side)
{
    const double spp = side.samplesPerPoint;
    const double p = spp > 0.0 ? std::floor (static_cast<double> (position - side.beginSample) / spp) : -1.0;
    return static_cast<std::int64_t> (std::clamp (p, -1.0, static_cast<double> (INT32_MAX)));
}
} // namespace

// The remembered span must give the point of the division at every frame: across point
// boundaries of fractional length, before the side, after jumps both ways, and when the
// side or its rate changes under it.
TEST (CoarsePointSpan, GivesThePointOfEveryPositionAsTheDivisionDoes)
{
    struct Case
    {
        double samplesPerPoint;
        std::int64_t beginSample;
    };
    const Case cases[] = { { 48000.0 * 4.0 / 195.0, 0 }, { 44100.0 / 195.0, 123457 }, { 384000.0 / 195.0, -5000 },
                           { 3.0, 7 }, { 0.0, 0 } };
    CoarsePointSpan span;
    std::mt19937 random (2);
    std::uniform_int_distribution<std::int64_t> jump (-20000, 20000);
    for (const Case& c : cases)
    {
        CutSide side;
        side.samplesPerPoint = c.samplesPerPoint;
        side.beginSample = c.beginSample;
        std::int64_t position = c.beginSample - 3000;
        for (int leg = 0; leg < 20; ++leg)
        {
            for (int i = 0; i < 6000; ++i, ++position)
                ASSERT_EQ (span.pointAt (position, side), directPoint (position, side))
                    << c.samplesPerPoint << " at " << position;
            position += jump (random);
        }
    }
}
