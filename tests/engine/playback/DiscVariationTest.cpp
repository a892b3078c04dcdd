/*
 * Checks that drawVariation turns one uniform draw u into (2u - 1) * 0.9 pushed 0.1 away from
 * zero.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/playback/DiscVariation.h"

TEST (DiscVariation, MagnitudesLieBetweenATenthAndOneOnBothSides)
{
    Random48 random (1234 + 13);
    int positive = 0;
    double smallest = 1.0, largest = 0.0;
    for (int i = 0; i < 20000; ++i)
    {
        const double r = drawVariation (random);
        smallest = std::min (smallest, std::abs (r));
        largest = std::max (largest, std::abs (r));
        positive += r > 0.0;
    }
    EXPECT_GE (smallest, 0.1);
    EXPECT_LT (smallest, 0.101);
    EXPECT_LE (largest, 1.0);
    EXPECT_GT (largest, 0.999);
    // Twenty thousand even chances have a standard deviation of about 71, so 300 allows over four
    // of them.
    EXPECT_NEAR (positive, 10000, 300);
}

TEST (DiscVariation, FollowsTheGeneratorsFirstDraw)
{
    Random48 a (42), b (42);
    const double u = a.nextUnit();
    const double r = (2.0 * u - 1.0) * 0.9;
    // u = 0.75 gives 0.45, then 0.55.
    EXPECT_EQ (drawVariation (b), r > 0.0 ? r + 0.1 : r - 0.1);
}
