#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <random>
#include <vector>

#include "engine/dsp/MinMaxPyramid.h"
#include "tests/support/RealtimeGuard.h"

TEST (MinMaxPyramid, LevelsArePaddedToEightChildrenUpToOneRoot)
{
    struct Case
    {
        std::uint32_t size;
        std::size_t cells;
    };
    // 9: levels of 16 and 8 cells and a root; 177: 184 + 24 + 8 + root.
    for (const auto& c : { Case { 1, 1 }, Case { 8, 9 }, Case { 9, 25 }, Case { 64, 73 }, Case { 177, 217 } })
    {
        MinMaxPyramid pyramid;
        pyramid.setSize (c.size);
        EXPECT_EQ (pyramid.getNumCells(), c.cells) << "size " << c.size;
        EXPECT_EQ (pyramid.root(), 0.0);
    }
}

TEST (MinMaxPyramid, RootIsTheExtremumOfTheLastNValues)
{
    std::mt19937 rng (7);
    std::uniform_real_distribution<double> value (-1.0, 1.0);
    for (const auto kind : { MinMaxPyramid::Kind::maximum, MinMaxPyramid::Kind::minimum })
        for (const std::uint32_t n : { 1u, 2u, 8u, 9u, 65u, 177u })
        {
            MinMaxPyramid pyramid (kind);
            pyramid.setSize (n);
            std::deque<double> window (n, 0.0); // cells never pushed count as 0
            for (int i = 0; i < 1000; ++i)
            {
                const double v = value (rng);
                pyramid.push (v);
                window.pop_front();
                window.push_back (v);
                const double expected = kind == MinMaxPyramid::Kind::maximum ? *std::max_element (window.begin(), window.end())
                                                                             : *std::min_element (window.begin(), window.end());
                ASSERT_EQ (pyramid.root(), expected) << "size " << n << " push " << i;
            }
        }
}

TEST (MinMaxPyramid, FillSetsTheWholeWindowAndSameSizeKeepsIt)
{
    MinMaxPyramid pyramid;
    pyramid.setSize (20);
    pyramid.push (5.0);
    pyramid.setSize (20); // unchanged size: nothing happens
    EXPECT_EQ (pyramid.root(), 5.0);
    pyramid.fill (-3.0);
    EXPECT_EQ (pyramid.root(), -3.0);
    pyramid.setSize (21);
    EXPECT_EQ (pyramid.root(), 0.0);
}

// Sized down and up again within the cells it held, a pyramid allocates nothing and gives
// the roots of a fresh one.
TEST (MinMaxPyramid, ResizingWithinTheCellsHeldAllocatesNothing)
{
    MinMaxPyramid pyramid, fresh;
    pyramid.setSize (600);
    pyramid.push (9.0);
    fresh.setSize (450);
    testsupport::RealtimeGuard guard;
    pyramid.setSize (70);
    pyramid.setSize (450);
    EXPECT_TRUE (guard.stop().isClean());
    EXPECT_EQ (pyramid.getNumCells(), fresh.getNumCells());
    for (int i = 0; i < 1000; ++i)
    {
        const double v = std::sin (i * 0.37) * (i % 7);
        pyramid.push (v);
        fresh.push (v);
        ASSERT_EQ (pyramid.root(), fresh.root()) << i;
    }
}

// Few distinct values make long runs where a push leaves the upper levels unchanged, and
// ties between 0 and -0: the root must be the same cell, sign and all, as a scan of the
// window in cell order that keeps the first extremum.
TEST (MinMaxPyramid, RootKeepsTheFirstExtremumInCellOrderThroughTiesAndPlateaus)
{
    std::mt19937 rng (11);
    const double values[] = { -1.0, -0.0, 0.0, 0.5, 0.5, 0.5 };
    std::uniform_int_distribution<int> pickValue (0, 5);
    for (const auto kind : { MinMaxPyramid::Kind::maximum, MinMaxPyramid::Kind::minimum })
        for (const std::uint32_t n : { 9u, 64u, 600u })
        {
            MinMaxPyramid pyramid (kind);
            pyramid.setSize (n);
            std::vector<double> ring (n, 0.0);
            double v = 0.0;
            for (std::uint32_t i = 0; i < 5 * n; ++i)
            {
                // Runs of one value, so that most pushes change nothing above level 0.
                if (i % 8 == 0)
                    v = values[pickValue (rng)];
                pyramid.push (v);
                ring[i % n] = v;
                double expected = ring[0];
                for (const double x : ring)
                    if (kind == MinMaxPyramid::Kind::maximum ? x > expected : x < expected)
                        expected = x;
                const double root = pyramid.root();
                ASSERT_EQ (std::memcmp (&root, &expected, sizeof root), 0) << "size " << n << " push " << i;
            }
        }
}

// A lazy fill laid just ahead of the pushes must leave every root, sign and all, as a whole
// fill does: each level's cells and parents are laid before a push reads them. Stale cells
// from earlier pushes stand where a missed lay would show; the ties between 0 and -0 would
// show a parent laid with the wrong cell.
TEST (MinMaxPyramid, LazyFillLaidAheadOfThePushesGivesTheRootsOfAWholeFill)
{
    struct Case
    {
        std::uint32_t size, chunk;
    };
    std::mt19937 rng (5);
    const double values[] = { -2.0, -0.0, 0.0, 0.25, 3.0 };
    std::uniform_int_distribution<int> pickValue (0, 4);
    for (const auto kind : { MinMaxPyramid::Kind::maximum, MinMaxPyramid::Kind::minimum })
        for (const auto c : { Case { 1, 1 }, Case { 9, 1 }, Case { 64, 3 }, Case { 65, 32 }, Case { 600, 32 },
                              Case { 4097, 100 }, Case { 20, 50 } })
        {
            MinMaxPyramid whole (kind), lazy (kind);
            whole.setSize (c.size);
            lazy.setSize (c.size);
            for (const double fillValue : { 0.25, -0.0 })
            {
                for (std::uint32_t i = 0; i < c.size; ++i) // stale values a missed lay would keep
                {
                    const double stale = values[pickValue (rng)];
                    whole.push (stale);
                    lazy.push (stale);
                }
                whole.fill (fillValue);
                lazy.fillLazily (fillValue);
                const double filledLazily = lazy.root(), filled = whole.root();
                ASSERT_EQ (std::memcmp (&filledLazily, &filled, sizeof filled), 0);
                for (std::uint32_t i = 0; i < 3 * c.size + 7; i += c.chunk)
                {
                    lazy.layAhead (c.chunk);
                    for (std::uint32_t j = 0; j < c.chunk; ++j)
                    {
                        const double v = values[pickValue (rng)];
                        whole.push (v);
                        lazy.push (v);
                        const double a = lazy.root(), b = whole.root();
                        ASSERT_EQ (std::memcmp (&a, &b, sizeof a), 0) << "size " << c.size << " push " << i + j;
                    }
                }
            }
        }
}

// A whole window pushed deferred in runs of one value over the stale cells of earlier
// pushes, without a clear, and rebuilt once: every root from then on, sign and all, is
// that of pushes after a clear.
TEST (MinMaxPyramid, DeferredWindowOverStaleCellsActsAsPushesAfterAClear)
{
    std::mt19937 rng (13);
    const double values[] = { -2.0, -0.0, 0.0, 0.25, 3.0 };
    std::uniform_int_distribution<int> pickValue (0, 4);
    std::uniform_int_distribution<std::uint32_t> pickRun (1, 70);
    for (const auto kind : { MinMaxPyramid::Kind::maximum, MinMaxPyramid::Kind::minimum })
        for (const std::uint32_t n : { 1u, 9u, 65u, 600u })
        {
            MinMaxPyramid deferred (kind), pushed (kind);
            deferred.setSize (n);
            pushed.setSize (n);
            for (std::uint32_t i = 0; i < n + 3; ++i)
                deferred.push (values[pickValue (rng)]);
            deferred.startDeferred();
            pushed.clear();
            for (std::uint32_t left = n; left > 0;)
            {
                const double v = values[pickValue (rng)];
                const std::uint32_t run = std::min (pickRun (rng), left);
                deferred.pushDeferred (v, run);
                for (std::uint32_t i = 0; i < run; ++i)
                    pushed.push (v);
                left -= run;
            }
            deferred.rebuild();
            for (std::uint32_t i = 0; i < 2 * n; ++i)
            {
                const double a = deferred.root(), b = pushed.root();
                ASSERT_EQ (std::memcmp (&a, &b, sizeof a), 0) << "size " << n << " push " << i;
                const double v = values[pickValue (rng)];
                deferred.push (v);
                pushed.push (v);
            }
        }
}

// A block of pushes must leave every root, and the state that later roots come from, as
// the same pushes one by one: across the ring's wrap, with blocks longer than the window,
// after fills, and with NaNs and negative zeros in the window, where the order in which
// cells are compared decides which of two equal-looking values wins.
TEST (MinMaxPyramid, BlockOfPushesGivesTheSameRootsBitForBit)
{
    std::mt19937 rng (5);
    std::uniform_real_distribution<double> value (-1.0, 1.0);
    std::uniform_int_distribution<int> blockLength (0, 40), oneIn (0, 199);
    const double odd[] = { -0.0, 0.0, std::numeric_limits<double>::quiet_NaN(), 0.25 };
    for (const auto kind : { MinMaxPyramid::Kind::maximum, MinMaxPyramid::Kind::minimum })
        for (const std::uint32_t n : { 1u, 8u, 9u, 40u, 65u, 600u })
        {
            MinMaxPyramid single (kind), block (kind);
            single.setSize (n);
            block.setSize (n);
            std::vector<double> values, roots;
            for (int round = 0; round < 400; ++round)
            {
                if (round % 150 == 149)
                {
                    single.fill (odd[round % 4]);
                    block.fill (odd[round % 4]);
                }
                values.resize ((std::size_t) blockLength (rng));
                for (double& v : values)
                    v = oneIn (rng) < 3 ? odd[oneIn (rng) % 4] : value (rng);
                roots.resize (values.size());
                block.pushBlock (values.data(), (int) values.size(), roots.data());
                for (std::size_t i = 0; i < values.size(); ++i)
                {
                    single.push (values[i]);
                    const double expected = single.root();
                    ASSERT_EQ (std::memcmp (&roots[i], &expected, sizeof expected), 0)
                        << "size " << n << " round " << round << " value " << i;
                }
            }
        }
}

// Blocks of pushes after a lazy fill, laid just ahead of each block, against the same
// pushes one by one after a whole fill: values without NaNs and negative zeros, where the
// block runs its comparisons in any order, drawn from a few levels so that plateaus and
// ties with the fill value and with the overwritten cells are common. Stale cells beyond
// the laid ones hold a value that would win wherever a block read them.
TEST (MinMaxPyramid, BlocksAfterALazyFillReadOnlyLaidCellsAndKeepTies)
{
    std::mt19937 rng (21);
    const double levels[] = { -2.0, 0.25, 0.5, 3.0 };
    std::uniform_int_distribution<int> pickLevel (0, 3), blockLength (1, 40);
    for (const auto kind : { MinMaxPyramid::Kind::maximum, MinMaxPyramid::Kind::minimum })
        for (const std::uint32_t n : { 9u, 65u, 600u, 4097u })
        {
            const double stale = kind == MinMaxPyramid::Kind::maximum ? 9.0 : -9.0;
            MinMaxPyramid single (kind), block (kind);
            single.setSize (n);
            block.setSize (n);
            for (std::uint32_t i = 0; i < n; ++i)
                block.push (stale);
            for (const double fillValue : { 0.25, 3.0, -2.0 })
            {
                single.fill (fillValue);
                block.fillLazily (fillValue);
                std::vector<double> values, roots;
                for (std::uint32_t pushed = 0; pushed < 3 * n;)
                {
                    values.resize ((std::size_t) blockLength (rng));
                    for (double& v : values)
                        v = levels[pickLevel (rng)];
                    roots.resize (values.size());
                    block.layAhead ((std::uint32_t) values.size());
                    block.pushBlock (values.data(), (int) values.size(), roots.data());
                    for (std::size_t i = 0; i < values.size(); ++i, ++pushed)
                    {
                        single.push (values[i]);
                        const double expected = single.root();
                        ASSERT_EQ (std::memcmp (&roots[i], &expected, sizeof expected), 0)
                            << "size " << n << " fill " << fillValue << " push " << pushed;
                    }
                }
            }
        }
}
