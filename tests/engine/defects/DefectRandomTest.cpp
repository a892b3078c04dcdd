/*
 * Pins the random source of the defect generators: the exact integer recurrence, the ranges of its
 * two floating-point draws, and the shared counter that seeds default-constructed generators.
 */
#include <gtest/gtest.h>

#include "engine/defects/DefectRandom.h"

TEST (DefectRandom, StepsTheLinearCongruentialGenerator)
{
    DefectRandom unmasked (1);
    EXPECT_EQ (unmasked.stepUnmasked(), 1103527590u);
    EXPECT_EQ (unmasked.stepUnmasked(), 1103527590u * 1103515245u + 12345u);

    // The top bit survives the odd multiplier, giving 0x80003039 before masking; the mask leaves
    // 0x3039 = 12345.
    DefectRandom masked (0x80000000u);
    const auto s = masked.stepMasked();
    EXPECT_EQ (s, (0x80000000u * 1103515245u + 12345u) & 0x7fffffffu);
    EXPECT_LT (s, 0x80000000u);
}

TEST (DefectRandom, DrawsStayInTheirRanges)
{
    DefectRandom random (7);
    for (int i = 0; i < 10000; ++i)
    {
        const auto u = random.unit();
        const auto v = random.signedUnit();
        ASSERT_GE (u, 0.0);
        ASSERT_LE (u, 1.0);
        // The lower bound has a little slack for rounding, while 1.0 itself must never be drawn.
        ASSERT_GE (v, -1.0 - 1e-9);
        ASSERT_LT (v, 1.0);
    }
}

TEST (DefectSeedCounter, SeedsGeneratorsInConstructionOrderFromOne)
{
    DefectSeedCounter::reset();
    DefectRandom first, second;
    EXPECT_EQ (first.current(), 1u);
    EXPECT_EQ (second.current(), 2u);
    DefectSeedCounter::reset();
    EXPECT_EQ (DefectRandom().current(), 1u);
}
