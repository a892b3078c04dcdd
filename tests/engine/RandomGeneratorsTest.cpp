/*
 * Pins two seeded generators to their exact integer steps and checks the ranges of the values
 * drawn from them. Default-constructed defect generators take their seeds from a shared counter,
 * so the order of construction decides their sequences.
 */
#include <gtest/gtest.h>

#include "engine/DefectRandom.h"
#include "engine/DiscRandom.h"

TEST (DefectRandom, StepsTheLinearCongruentialGenerator)
{
    DefectRandom unmasked (1);
    EXPECT_EQ (unmasked.stepUnmasked(), 1103527590u);
    // The unsigned product wraps at 32 bits, and the unmasked step keeps the top bit.
    EXPECT_EQ (unmasked.stepUnmasked(), 1103527590u * 1103515245u + 12345u);

    DefectRandom masked (0x80000000u);
    const auto s = masked.stepMasked();
    // The odd multiplier leaves 0x80000000 as it is, so adding 12345 and masking off the top bit
    // yields exactly 12345.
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
        ASSERT_GE (v, -1.0 - 1e-9);
        ASSERT_LT (v, 1.0);
    }
}

TEST (DefectSeedCounter, SeedsGeneratorsInConstructionOrderFromOne)
{
    // The counter outlives a single test, so it is reset before seeds are compared.
    DefectSeedCounter::reset();
    DefectRandom first, second;
    EXPECT_EQ (first.current(), 1u);
    EXPECT_EQ (second.current(), 2u);
    DefectSeedCounter::reset();
    EXPECT_EQ (DefectRandom().current(), 1u);
}

TEST (DiscRandom, StepsBeforeEveryDrawAndReadsBits16To47)
{
    DiscRandom random (0, 13);
    const std::uint64_t x1 = (13ull * 0x5DEECE66Dull + 11u) & ((1ull << 48) - 1);
    EXPECT_EQ (random.next32(), (std::uint32_t) (x1 >> 16));
    // The product overflows 64 bits, which does no harm because only the low 48 are kept.
    const std::uint64_t x2 = (x1 * 0x5DEECE66Dull + 11u) & ((1ull << 48) - 1);
    EXPECT_EQ (random.next32(), (std::uint32_t) (x2 >> 16));
}

TEST (DiscRandom, SameSeedRepeatsAndNegativeSeedsWrap)
{
    DiscRandom a (-5, 4), b (-5, 4), c ((std::int32_t) 0, -1);
    for (int i = 0; i < 100; ++i)
    {
        const auto va = a.next32();
        EXPECT_EQ (va, b.next32());
        EXPECT_EQ (va, c.next32()); // -5 + 4 and 0 - 1 are the same start
    }
}

TEST (DiscRandom, VariationsLieBetweenATenthAndOne)
{
    DiscRandom random (1234, 13);
    int positive = 0;
    for (int i = 0; i < 10000; ++i)
    {
        const auto r = random.variation();
        ASSERT_GE (std::abs (r), 0.1);
        ASSERT_LE (std::abs (r), 1.0);
        positive += r > 0.0;
    }
    // For a fair sign the standard deviation is 50, so 300 is six of them.
    EXPECT_NEAR (positive, 5000, 300);
}
