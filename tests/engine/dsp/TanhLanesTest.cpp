#include "engine/dsp/TanhLanes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
std::uint64_t bitsOf (double v)
{
    std::uint64_t b;
    std::memcpy (&b, &v, sizeof b);
    return b;
}

double fromBits (std::uint64_t b)
{
    double v;
    std::memcpy (&v, &b, sizeof v);
    return v;
}

// The library's own call on a value the compiler cannot see, so that it is not folded.
double libraryTanh (double x)
{
    asm volatile ("" : "+x"(x));
    return std::tanh (x);
}

// Counts the lanes whose bits differ from the library's, over the inputs taken in pairs
// both ways round, and names the first.
struct Comparison
{
    long differing = 0;
    double first = 0.0;

    void pair (double a, double b)
    {
        const StereoLanes y = tanhlanes::tanh (StereoLanes { a, b });
        lane (a, y[0]);
        lane (b, y[1]);
    }

    void lane (double x, double y)
    {
        if (bitsOf (y) != bitsOf (libraryTanh (x)) && differing++ == 0)
            first = x;
    }

    void all (const std::vector<double>& xs)
    {
        for (std::size_t i = 0; i < xs.size(); ++i)
        {
            pair (xs[i], xs[(i + 1) % xs.size()]);
            pair (xs[(i + 1) % xs.size()], xs[i]);
        }
    }
};

// Every bound the library's tanh and expm1 branch on, as tanh's argument: its own (2^-55, 2^-28,
// 1, 22) and those of expm1 at -2|x| (0.5 ln2, 1.5 ln2 and each half-integer multiple of ln2
// where the reduction's k steps, 56 ln2 and its overflow), each with its neighbours.
std::vector<double> boundaryInputs()
{
    const double ln2 = 0.6931471805599453;
    std::vector<double> bounds { 0x1p-55, 0x1p-54, 0x1p-28, 1.0, 22.0, 0.5 * 0x1.62e43p-2, 0.5 * 0x1.0a2b2p+0, 28.0 * ln2, 354.0 };
    for (double k = 0.5; k < 32.0; k += 1.0)
        bounds.push_back (0.5 * k * ln2);
    std::vector<double> xs;
    for (double b : bounds)
        for (double sign : { 1.0, -1.0 })
        {
            double below = sign * b, above = sign * b;
            xs.push_back (sign * b);
            for (int step = 0; step < 8; ++step)
            {
                below = std::nextafter (below, 0.0);
                above = std::nextafter (above, sign * HUGE_VAL);
                xs.push_back (below);
                xs.push_back (above);
            }
        }
    const double specials[] = { 0.0, -0.0, 1e-300, -0x1p-60, 5e-324, -2.2e-310, std::numeric_limits<double>::min(),
                                0.3, -0.61, 0.999, 1e300, -1e300, HUGE_VAL, -HUGE_VAL, std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN() };
    xs.insert (xs.end(), std::begin (specials), std::end (specials));
    return xs;
}
} // namespace

TEST (TanhLanes, EveryLaneGivesTheLibrarysBitsAtTheBranchBoundsAndSpecialValues)
{
    if (! tanhlanes::runsHere())
        GTEST_SKIP() << "needs AVX2, FMA and glibc 2.36";
    Comparison c;
    c.all (boundaryInputs());
    EXPECT_EQ (c.differing, 0) << "first at " << c.first;
}

TEST (TanhLanes, EveryLaneGivesTheLibrarysBitsOverRandomInputs)
{
    if (! tanhlanes::runsHere())
        GTEST_SKIP() << "needs AVX2, FMA and glibc 2.36";
    std::mt19937_64 random (53);
    std::uniform_real_distribution<double> mantissa (1.0, 2.0), coil (-0.7, 0.7);
    std::uniform_int_distribution<int> exponent (-56, 0);
    std::uniform_int_distribution<std::uint64_t> bits;
    const auto anyExponent = [&] { return std::ldexp (random() & 1 ? -mantissa (random) : mantissa (random), exponent (random)); };
    Comparison c;
    for (int i = 0; i < 2'000'000; ++i)
    {
        c.pair (anyExponent(), anyExponent()); // every exponent the common range holds
        c.pair (coil (random), coil (random)); // where the pickup's coil plays
        c.pair (fromBits (bits (random)), anyExponent()); // any double beside one in range
    }
    EXPECT_EQ (c.differing, 0) << "first at " << c.first;
}
