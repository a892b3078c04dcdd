#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <numeric>
#include <random>
#include <utility>
#include <vector>

#include "engine/dsp/MovingAverage.h"
#include "tests/support/RealtimeGuard.h"

TEST (MovingAverage, IsTheMeanOfTheLastNValuesStartingFromTheFill)
{
    std::mt19937 rng (3);
    std::uniform_real_distribution<double> value (-2.0, 2.0);
    for (const std::uint32_t n : { 1u, 3u, 176u })
    {
        MovingAverage mean;
        mean.setSize (n);
        mean.fill (0.5);
        EXPECT_DOUBLE_EQ (mean.average(), 0.5);
        std::deque<double> window (n, 0.5);
        for (int i = 0; i < 2000; ++i)
        {
            const double v = value (rng);
            mean.add (v);
            window.pop_front();
            window.push_back (v);
            ASSERT_NEAR (mean.average(), std::accumulate (window.begin(), window.end(), 0.0) / n, 1e-12);
        }
    }
}

// Sized down and up again within the ring it held, a mean allocates nothing and gives the
// averages of a fresh one.
TEST (MovingAverage, ResizingWithinTheRingHeldAllocatesNothing)
{
    MovingAverage mean, fresh;
    mean.setSize (600);
    mean.add (9.0);
    fresh.setSize (450);
    testsupport::RealtimeGuard guard;
    mean.setSize (70);
    mean.setSize (450);
    EXPECT_TRUE (guard.stop().isClean());
    for (int i = 0; i < 1000; ++i)
    {
        const double v = (i % 13) * 0.25 - 1.0;
        mean.add (v);
        fresh.add (v);
        ASSERT_EQ (mean.average(), fresh.average()) << i;
    }
}

TEST (MovingAverage, DoesNotDriftOverLongRuns)
{
    // Large values with small changes: a single running sum would lose the small part.
    MovingAverage mean;
    mean.setSize (7);
    mean.fill (1.0e6);
    std::mt19937 rng (11);
    std::uniform_real_distribution<double> noise (-1.0e-3, 1.0e-3);
    for (int i = 0; i < 2000000; ++i)
        mean.add (1.0e6 + noise (rng));
    for (int i = 0; i < 7; ++i)
        mean.add (0.25);
    EXPECT_NEAR (mean.average(), 0.25, 1e-9);
}

// A lazy fill laid just ahead of the adds gives the averages of a whole fill bit for bit,
// over stale cells of earlier adds, across the pass where the sums swap and beyond.
TEST (MovingAverage, LazyFillLaidAheadOfTheAddsGivesTheAveragesOfAWholeFill)
{
    std::mt19937 rng (9);
    std::uniform_real_distribution<double> value (-2.0, 2.0);
    for (const auto& [size, chunk] : { std::pair { 1u, 1u }, std::pair { 7u, 3u }, std::pair { 176u, 32u }, std::pair { 20u, 50u } })
    {
        MovingAverage whole, lazy;
        whole.setSize (size);
        lazy.setSize (size);
        for (std::uint32_t i = 0; i < size; ++i)
        {
            const double stale = value (rng);
            whole.add (stale);
            lazy.add (stale);
        }
        whole.fill (0.75);
        lazy.fillLazily (0.75);
        ASSERT_EQ (lazy.average(), whole.average());
        for (std::uint32_t i = 0; i < 3 * size + 5; i += chunk)
        {
            lazy.layAhead (chunk);
            for (std::uint32_t j = 0; j < chunk; ++j)
            {
                const double v = value (rng);
                whole.add (v);
                lazy.add (v);
                ASSERT_EQ (lazy.average(), whole.average()) << "size " << size << " add " << i + j;
            }
        }
    }
}

// A block of values must give each average, and the state later averages come from, as the
// same values added one by one, across the ring's wrap and the swap of the partial sums.
TEST (MovingAverage, BlockOfValuesGivesTheSameAveragesBitForBit)
{
    std::mt19937 rng (9);
    std::uniform_real_distribution<double> value (-3.0, 3.0);
    std::uniform_int_distribution<int> blockLength (0, 40);
    for (const std::uint32_t n : { 1u, 7u, 33u, 176u })
    {
        MovingAverage single, block;
        single.setSize (n);
        block.setSize (n);
        single.fill (0.125);
        block.fill (0.125);
        std::vector<double> values, averages;
        for (int round = 0; round < 300; ++round)
        {
            values.resize ((std::size_t) blockLength (rng));
            for (double& v : values)
                v = value (rng);
            averages.resize (values.size());
            block.addBlock (values.data(), (int) values.size(), averages.data());
            for (std::size_t i = 0; i < values.size(); ++i)
            {
                single.add (values[i]);
                const double expected = single.average();
                ASSERT_EQ (std::memcmp (&averages[i], &expected, sizeof expected), 0)
                    << "size " << n << " round " << round << " value " << i;
            }
            ASSERT_EQ (block.average(), single.average());
        }
    }
}
