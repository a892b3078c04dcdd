#include "engine/dsp/WindowedSinc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

TEST (WindowedSinc, HalfBandKernelOf25Taps)
{
    const auto taps = makeWindowedSinc (25, 2, 4.0);
    ASSERT_EQ (taps.size(), 25u);
    EXPECT_NEAR (std::accumulate (taps.begin(), taps.end(), 0.0), 1.0, 1e-15);
    for (int i = 0; i < 25; ++i)
    {
        EXPECT_NEAR (taps[static_cast<std::size_t> (i)], taps[static_cast<std::size_t> (24 - i)], 1e-15) << i;
        const int offset = std::abs (i - 12);
        if (offset != 0 && offset % 2 == 0)
            EXPECT_EQ (taps[static_cast<std::size_t> (i)], 0.0) << i;
        else
            EXPECT_NE (taps[static_cast<std::size_t> (i)], 0.0) << i;
    }
    EXPECT_NEAR (taps[12], 0.5, 0.01); // a half-band kernel's centre tap
}

TEST (WindowedSinc, WindowTypesShapeTheEnds)
{
    // x = 0 at the first tap: Blackman-Harris and Hann windows are (almost) zero there,
    // the sinc window is sin(-pi)/(-pi) = 0, and an unknown type leaves the plain sinc.
    struct Case { int type; double firstTapLimit; };
    for (const Case c : { Case { 1, 1e-4 }, Case { 2, 1e-8 }, Case { 3, 1e-20 }, Case { 4, 1e-16 } })
        EXPECT_LE (std::abs (makeWindowedSinc (9, c.type, 3.0)[0]), c.firstTapLimit) << c.type;

    const auto plain = makeWindowedSinc (9, 0, 3.0);
    const auto sum = 1.0 / plain[4]; // the centre tap is 1 before normalisation
    EXPECT_NEAR (plain[0] * sum, std::sin (M_PI * -4.0 / 1.5) / (M_PI * -4.0 / 1.5), 1e-12);
}

TEST (WindowedSinc, SingleTapIsUnity)
{
    const auto taps = makeWindowedSinc (1, 2, 4.0);
    ASSERT_EQ (taps.size(), 1u);
    EXPECT_EQ (taps[0], 1.0);
    EXPECT_TRUE (makeWindowedSinc (0, 2, 4.0).empty());
}
