/*
 * Checks that seeds differing by a multiple of 2^48 start the same sequence, negative ones
 * included: -1 must behave as 2^48 - 1.
 */
#include "engine/dsp/Random48.h"

#include <gtest/gtest.h>

#include <utility>

TEST (Random48, SeedsAreTakenModuloTheGeneratorRange)
{
    constexpr std::int64_t range = std::int64_t { 1 } << 48;
    const std::pair<std::int64_t, std::int64_t> sameStarts[] { { -1, range - 1 }, { range + 5, 5 }, { -range, 0 } };
    for (const auto& [seed, equivalent] : sameStarts)
    {
        Random48 a (seed), b (equivalent);
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ (a.next(), b.next()) << seed;
    }
}
