#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/defects/WearModel.h"
#include "support/RealtimeGuard.h"

namespace
{
WearModel preparedWear (double amount)
{
    DefectSeedCounter::reset();
    WearModel wear;
    wear.prepare (96000.0);
    wear.amount = amount;
    wear.restartAtNextSample();
    return wear;
}
} // namespace

TEST (WearModel, ANegativeAmountInvertsTheBursts)
{
    // Constant acceleration well above the blend region: bursts, and no blend once the
    // acceleration window has filled.
    auto up = preparedWear (1.0), down = preparedWear (-1.0);
    double energy = 0.0;
    for (int i = 0; i < 20000; ++i)
    {
        const double t = i / 96000.0;
        const double x = 20.0 * t * t;
        const double a = up.process (x), b = down.process (x);
        if (i < 16)
            continue;
        ASSERT_EQ (b, -a) << i;
        energy += a * a;
    }
    EXPECT_GT (energy, 0.0);
}

TEST (WearModel, ANegativeAmountHasNoBlendTerm)
{
    // A small steady deceleration makes no bursts, but lags through the low-pass (a blend).
    auto worn = preparedWear (1.0), negative = preparedWear (-1.0);
    double blended = 0.0;
    for (int i = 0; i < 2000; ++i)
    {
        const double t = i / 96000.0;
        const double x = -5.0 * t * t;
        blended += std::abs (worn.process (x));
        ASSERT_EQ (negative.process (x), 0.0) << i;
    }
    EXPECT_GT (blended, 0.0);
}

TEST (WearModel, SameSeedRepeatsBitForBitWithoutAllocating)
{
    auto run = []
    {
        auto wear = preparedWear (0.8);
        std::vector<double> out (96000);
        testsupport::RealtimeGuard guard;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = wear.process (1.0e-3 * std::sin ((double) i * 0.05));
        EXPECT_TRUE (guard.stop().isClean());
        return out;
    };
    const auto first = run();
    EXPECT_EQ (first, run());
    EXPECT_TRUE (std::all_of (first.begin(), first.end(), [] (double v) { return std::isfinite (v); }));
    EXPECT_TRUE (std::any_of (first.begin(), first.end(), [] (double v) { return v != 0.0; }));
}

TEST (WearModel, LowRatesStillProcess)
{
    DefectSeedCounter::reset();
    WearModel wear;
    wear.prepare (50.0);
    wear.restartAtNextSample();
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE (std::isfinite (wear.process (std::sin (i * 0.3))));
}
