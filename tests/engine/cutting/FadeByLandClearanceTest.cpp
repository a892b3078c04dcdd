#include <gtest/gtest.h>

#include "engine/cutting/FadeByLandClearance.h"

TEST (FadeByLandClearance, FadesAlongASmoothstepBetweenTheClearanceBounds)
{
    struct Case
    {
        double a, b, depth, expected, tolerance;
    };
    const Case cases[] = {
        { 3.0e-6, -10e-6, 1.0, 1.0, 0.0 },    // below 3.6 um: unchanged
        { 4.0222e-6, -10e-6, 1.0, 0.5, 1e-4 }, // half way (u = 0.5)
        { 5e-6, -10e-6, 1.0, 0.0, 0.0 },      // above 4.444 um: faded by the whole depth
        { 5e-6, -10e-6, 0.25, 0.75, 1e-15 },
        { 10e-6, -3.0e-6, 1.0, 1.0, 0.0 },    // the smaller clearance is -b
        { 5e-6, -10e-6, 0.0, 1.0, 0.0 },      // depth 0: unchanged
    };
    for (const auto& c : cases)
        EXPECT_NEAR (fadeByLandClearance (c.a, c.b, 1.0, c.depth), c.expected, c.tolerance)
            << "a " << c.a << " b " << c.b << " depth " << c.depth;
}
