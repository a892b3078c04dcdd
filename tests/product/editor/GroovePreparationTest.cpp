#include <gtest/gtest.h>

#include "product/editor/GroovePreparation.h"

namespace
{
// A steady groove: centre at radius r, 60 um wide, the centre line 2 um off the edges'
// middle, moving inwards 10 um per revolution.
GrooveBuffer::Buffer::Ptr makeBuffer (int n, double rate, double rpm)
{
    GrooveBuffer::Buffer::Ptr b (new GrooveBuffer::Buffer());
    b->points.resize ((size_t) n);
    b->count = n;
    b->pointRate = rate;
    b->rpm = rpm;
    b->lastPosition = n - 1;
    const double perRevolution = 60.0 / rpm * rate;
    for (int i = 0; i < n; ++i)
    {
        const double revolutions = i / perRevolution;
        const double centre = 0.14 - 10e-6 * revolutions;
        b->points[(size_t) i] = { centre - 30e-6, centre + 30e-6, revolutions - std::floor (revolutions), centre + 2e-6 };
    }
    return b;
}
} // namespace

TEST (GroovePreparation, KnotsComeFromTheSeedAndTheWobblePassesThroughThem)
{
    const auto knots = GroovePreparation::jitterKnots (7);
    const double expected[] = { -4.993729307316244e-06, -3.8224012823775415e-06, 3.548202274832875e-06,
                                6.898057344369591e-07 };
    for (size_t k = 0; k < 4; ++k)
    {
        EXPECT_NEAR (knots[k], expected[k], 1e-18) << k;
        EXPECT_NEAR (GroovePreparation::jitterAt (knots, k * 0.25), knots[k], 1e-18) << k;
        // Continuous across each knot: the segment before ends where the next begins.
        EXPECT_NEAR (GroovePreparation::jitterAt (knots, k * 0.25 + 0.25 - 1e-9), knots[(k + 1) % 4], 1e-12) << k;
    }
    for (auto c : GroovePreparation::jitterKnots (-123456))
        EXPECT_TRUE (c >= -5e-6 && c < 5e-6);
}

TEST (GroovePreparation, WindowsAtTheGivenRates)
{
    EXPECT_EQ (GroovePreparation::edgePoints (1000.0), 10);
    EXPECT_EQ (GroovePreparation::pointsPerRevolution (1000.0, 45.0), 1333);
    EXPECT_EQ (GroovePreparation::edgePoints (44100.0), 441);
}

TEST (GroovePreparation, JitterMovesTheEdgesBySeedAndRadius)
{
    auto b = makeBuffer (100, 1000.0, 45.0);
    b->seed = 7;
    const auto before = b->points;
    GroovePreparation::applyJitter (*b, 0.5);

    const auto knots = GroovePreparation::jitterKnots (7);
    const double mean = (knots[0] + knots[1] + knots[2] + knots[3]) / 4.0;
    for (int i : { 0, 37, 99 })
    {
        const auto& g = before[(size_t) i];
        const double s = GroovePreparation::jitterAt (knots, g.revolution) - mean;
        EXPECT_NEAR (b->points[(size_t) i].innerEdge, g.innerEdge - (s * g.innerEdge / 0.15 + mean) * 0.5, 1e-15);
        EXPECT_NEAR (b->points[(size_t) i].outerEdge, g.outerEdge + (s * g.outerEdge / 0.15 + mean) * 0.5, 1e-15);
    }

    auto still = makeBuffer (100, 1000.0, 45.0);
    const auto untouched = still->points;
    GroovePreparation::applyJitter (*still, 0.0);
    EXPECT_EQ (still->points[50].innerEdge, untouched[50].innerEdge);
}

TEST (GroovePreparation, StatisticsLeaveTheEdgesOutAndTheTaperClosesBothEnds)
{
    auto b = makeBuffer (3000, 1000.0, 45.0);
    GroovePreparation::prepare (*b, 0.0);

    const auto& [land, excursion, narrowest, widest, velocity] = b->statistics;
    EXPECT_NEAR (excursion[0].value, 2e-6, 1e-12);
    EXPECT_NEAR (narrowest[0].value, 60e-6, 1e-12);
    EXPECT_NEAR (widest[0].value, 60e-6, 1e-12);
    EXPECT_GE (narrowest[0].index, 10); // the first 10 points are left out
    EXPECT_LT (widest[0].index, 2990);
    // 10 um per turn minus the 60 um width: the turns overlap by 50 um.
    EXPECT_NEAR (land[0].value, 10e-6 - 60e-6, 1e-8);
    EXPECT_GE (land[0].index, 10 + 1333);
    EXPECT_FALSE (velocity[0].isEmpty());

    // The ends narrow to nothing over 10 ms; the middle keeps its width.
    EXPECT_EQ (b->points[0].outerEdge - b->points[0].innerEdge, 0.0);
    EXPECT_EQ (b->points[2999].outerEdge - b->points[2999].innerEdge, 0.0);
    EXPECT_NEAR (b->points[5].outerEdge - b->points[5].innerEdge, 60e-6 * 0.5, 1e-12);
    EXPECT_NEAR (b->points[1500].outerEdge - b->points[1500].innerEdge, 60e-6, 1e-12);

    // Prepared once: a second visit changes nothing.
    const auto prepared = b->points;
    b->seed = 99;
    GroovePreparation::prepare (*b, 1.0);
    EXPECT_EQ (b->points[1500].innerEdge, prepared[1500].innerEdge);
}

TEST (GroovePreparation, AShortBufferHasNoStatistics)
{
    auto b = makeBuffer (15, 1000.0, 45.0);
    GroovePreparation::prepare (*b, 0.0);
    for (auto& tracker : b->statistics)
        EXPECT_TRUE (tracker[0].isEmpty());
}

// Points read again and prepared one by one come out as the whole buffer's preparation
// left them: wobbled, and narrowed near either end (both ends at once on a short groove).
TEST (GroovePreparation, PointsPreparedOneByOneMatchTheWholeBuffer)
{
    for (const int n : { 3000, 15 })
    {
        const auto raw = makeBuffer (n, 1000.0, 45.0);
        raw->seed = 7;
        auto whole = makeBuffer (n, 1000.0, 45.0);
        whole->seed = 7;
        GroovePreparation::prepare (*whole, 0.8);
        const GroovePreparation::PointPreparation each (*raw, 0.8);

        for (const auto& [first, count] : { std::pair { 0, 12 }, { n / 2, 4 }, { n - 12, 12 } })
        {
            std::vector<GroovePoint> points (raw->points.begin() + first, raw->points.begin() + first + count);
            each.prepare (points.data(), first, count);
            for (int k = 0; k < count; ++k)
            {
                EXPECT_EQ (points[(size_t) k].innerEdge, whole->points[(size_t) (first + k)].innerEdge) << n << " " << first + k;
                EXPECT_EQ (points[(size_t) k].outerEdge, whole->points[(size_t) (first + k)].outerEdge) << n << " " << first + k;
            }
        }
    }
}
