#include "engine/dsp/DelayLine.h"
#include "engine/dsp/StereoDelayLine.h"
#include "tests/support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace
{
// A line of length 5 holding, newest first, 5, 4, 3, 2, 1.
DelayLine fiveToOne()
{
    DelayLine line;
    line.resize (5, 0.0, 0.0, 0.0);
    for (int v = 1; v <= 5; ++v)
        line.process (v);
    return line;
}

std::vector<double> newestFirst (DelayLine& line)
{
    std::vector<double> values;
    for (std::uint32_t age = 0; age < line.getLength(); ++age)
        values.push_back (line.atAge (age));
    return values;
}
} // namespace

TEST (DelayLine, ResizeKeepsTheNewestSamples)
{
    struct Case { std::uint32_t length; double fill; std::vector<double> expected; };
    const Case cases[] {
        { 3, 0.0, { 5, 4, 3 } },
        { 8, 0.5, { 5, 4, 3, 2, 1, 0.5, 0.5, 0.5 } },
        { 5, 9.0, { 5, 4, 3, 2, 1 } },
        { 0, 0.0, {} },
    };
    for (const auto& c : cases)
    {
        auto line = fiveToOne();
        line.resize (c.length, 0.0, 0.0, c.fill);
        EXPECT_EQ (newestFirst (line), c.expected) << c.length;
    }

    // The same from a write index in the middle of the line.
    auto wrapped = fiveToOne();
    wrapped.process (6.0);
    wrapped.process (7.0);
    wrapped.resize (3, 0.0, 0.0, 0.0);
    EXPECT_EQ (newestFirst (wrapped), (std::vector<double> { 7, 6, 5 }));

    auto line = fiveToOne();
    line.resize (3, 0.0, 0.0, 0.0);
    EXPECT_EQ (line.getWriteIndex(), 0u);
    EXPECT_EQ (line.atAge (0), 5.0);
    EXPECT_EQ (line.process (0.0), 3.0); // index 0 holds the oldest

    auto same = fiveToOne();
    same.process (6.0);
    same.resize (5, 0.0, 0.0, 0.0);
    EXPECT_EQ (same.getWriteIndex(), 1u);
}

// A model prepared again for another disc speed resizes its lines within the cells they
// hold: that must neither allocate nor give memory back, and must read as a fresh resize.
TEST (DelayLine, AResizeWithinTheCellsHeldAllocatesNothing)
{
    auto line = fiveToOne();
    testsupport::RealtimeGuard guard;
    line.resize (3, 0.0, 0.0, 0.0);
    line.process (6.0);
    line.process (7.0); // the write index is now inside the line
    line.resize (5, 0.0, 0.0, 0.5);
    EXPECT_TRUE (guard.stop().isClean());
    EXPECT_EQ (newestFirst (line), (std::vector<double> { 7, 6, 5, 0.5, 0.5 }));
    EXPECT_EQ (line.process (8.0), 0.5);

    line.clear();
    EXPECT_EQ (newestFirst (line), (std::vector<double> (5, 0.0)));
}

TEST (DelayLine, SecondsAreRoundedUpAndBadValuesAddNothing)
{
    DelayLine line;
    line.resize (10, 0.001, 44100.0, 0.0);
    EXPECT_EQ (line.getLength(), 10u + 45u);
    line.resize (3, std::nan (""), 44100.0, 0.0);
    EXPECT_EQ (line.getLength(), 3u);
    line.resize (3, -1.0, 44100.0, 0.0);
    EXPECT_EQ (line.getLength(), 3u);
}

TEST (DelayLine, DelaysByItsLengthWithoutAllocating)
{
    DelayLine line;
    line.resize (7, 0.0, 0.0, 0.0);
    DelayLine empty;
    std::vector<double> out;
    out.reserve (32);
    testsupport::RealtimeGuard guard;
    for (int i = 0; i < 20; ++i)
    {
        out.push_back (line.process (i + 1.0));
        EXPECT_EQ (empty.process (i + 1.0), i + 1.0);
    }
    EXPECT_TRUE (guard.stop().isClean());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ (out[static_cast<std::size_t> (i)], i < 7 ? 0.0 : i - 6.0);

    line.clear();
    EXPECT_EQ (line.getLength(), 7u);
    EXPECT_EQ (line.getWriteIndex(), 0u);
    EXPECT_EQ (line.atAge (3), 0.0);
}

// A block through the line, taken a run of cells at a time, must come out as the same
// samples one by one: blocks shorter and longer than the line, across its wrap, and
// through a line of length 0.
TEST (DelayLine, BlockIsTheSameAsSampleBySample)
{
    for (const std::uint32_t length : { 0u, 1u, 5u, 33u, 100u })
    {
        DelayLine single, block;
        single.resize (length, 0.0, 0.0, 0.0);
        block.resize (length, 0.0, 0.0, 0.0);
        double next = 1.0;
        for (const int count : { 3, 0, 40, 7, 33, 1, 64, 29, 5 })
        {
            std::vector<double> samples ((std::size_t) count);
            for (double& v : samples)
                v = next++;
            std::vector<double> expected (samples);
            for (double& v : expected)
                v = single.process (v);
            block.process (samples.data(), count);
            EXPECT_EQ (samples, expected) << "length " << length << ", block of " << count;
            EXPECT_EQ (block.getWriteIndex(), single.getWriteIndex());
        }
    }
}

TEST (StereoDelayLine, ResizeKeepsPairs)
{
    StereoDelayLine line;
    line.resize (4, 0.0, 0.0, 0.0, 0.0);
    for (int i = 1; i <= 6; ++i)
        line.process ({ double (i), -double (i) * 10 });
    line.resize (6, 0.0, 0.0, 0.25, -0.75);
    const StereoFrame expected[] { { 6, -60 }, { 5, -50 }, { 4, -40 }, { 3, -30 }, { 0.25, -0.75 }, { 0.25, -0.75 } };
    for (std::uint32_t age = 0; age < 6; ++age)
    {
        EXPECT_EQ (line.atAge (age).left, expected[age].left) << age;
        EXPECT_EQ (line.atAge (age).right, expected[age].right) << age;
    }
}

// A lazy clear laid just ahead of the writes returns what a whole clear returns, over stale
// cells, through pauses and chunks longer than the line; a resize before the laying is
// through keeps zeros, not the stale cells, as the newest samples.
TEST (DelayLine, LazyClearLaidAheadOfTheWritesDelaysAsAWholeClear)
{
    for (const auto& [length, chunk] : { std::pair { 1u, 1u }, std::pair { 5u, 2u }, std::pair { 64u, 32u }, std::pair { 7u, 20u } })
    {
        DelayLine whole, lazy;
        whole.resize (length, 0.0, 0.0, 0.0);
        lazy.resize (length, 0.0, 0.0, 0.0);
        for (std::uint32_t i = 0; i < length; ++i)
            lazy.process (100.0 + i); // stale values a missed lay would return
        whole.clear();
        lazy.clearLazily();
        double x = 1.0;
        for (std::uint32_t written = 0; written < 3 * length + 2; written += chunk)
        {
            lazy.layAhead (chunk);
            for (std::uint32_t j = 0; j < chunk; ++j, x += 1.0)
                ASSERT_EQ (lazy.process (x), whole.process (x)) << "length " << length << " write " << written + j;
        }

        lazy.process (5.0);
        lazy.clearLazily();
        lazy.layAhead (1);
        lazy.process (7.0);
        lazy.resize (length + 2, 0.0, 0.0, 0.0);
        for (std::uint32_t age = 1; age < length + 2; ++age)
            EXPECT_EQ (lazy.atAge (age), 0.0) << "length " << length << " age " << age;
        EXPECT_EQ (lazy.atAge (0), 7.0);
    }
}

// A line cleared lazily and resized before any write (as a hand-over clears, then sizes the
// engine's delays) delays silence and then its input as a line cleared whole and resized
// does: shorter, longer within its reserved room, and beyond it.
TEST (DelayLine, ALineClearedLazilyThenResizedDelaysAsAClearedOne)
{
    const struct
    {
        std::uint32_t from, to, reserved;
    } cases[] { { 64, 40, 0 }, { 40, 64, 96 }, { 40, 200, 96 } };
    for (const auto& c : cases)
    {
        DelayLine whole, lazy;
        for (auto* line : { &whole, &lazy })
        {
            line->reserve (c.reserved);
            line->resize (c.from, 0.0, 0.0, 0.0);
            for (std::uint32_t i = 0; i < c.from + 3; ++i)
                line->process (100.0 + i); // stale values
        }
        whole.clear();
        whole.resize (c.to, 0.0, 0.0, 0.0);
        lazy.clearLazily();
        lazy.resize (c.to, 0.0, 0.0, 0.0);
        ASSERT_EQ (lazy.getLength(), c.to);
        for (std::uint32_t i = 0; i < 2 * c.to + 5; ++i)
        {
            lazy.layAhead (1);
            ASSERT_EQ (lazy.process (1.0 + i), whole.process (1.0 + i)) << c.from << " -> " << c.to << ", write " << i;
        }
    }
}

// A line laid ahead of its writes and resized in place delays as a line resized by copying:
// longer and shorter, from every write index, with or without a lazy clear still being
// laid, twice in a row, and within its reserved room without allocating.
TEST (DelayLine, AResizeLaidAheadDelaysAsAResize)
{
    constexpr std::uint32_t room = 24;
    for (const std::uint32_t from : { 1u, 5u, 12u })
        for (std::uint32_t written = 0; written < from + 2; ++written)
            for (const bool clearedLazily : { false, true })
                for (const auto& [to, then] : { std::pair { 0u, 3u }, std::pair { 3u, 20u }, std::pair { 20u, 2u },
                                                std::pair { from + 1, from }, std::pair { 9u, 24u } })
                {
                    DelayLine copied, inPlace;
                    for (auto* line : { &copied, &inPlace })
                    {
                        line->reserve (room);
                        line->resize (from, 0.0, 0.0, 0.0);
                        for (std::uint32_t i = 0; i < from + 3; ++i)
                            line->process (100.0 + i); // stale values a missed lay would return
                    }
                    if (clearedLazily)
                    {
                        copied.clear();
                        inPlace.clearLazily();
                    }
                    double x = 1.0;
                    const auto writeBoth = [&] (std::uint32_t count) {
                        for (std::uint32_t i = 0; i < count; ++i, x += 1.0)
                        {
                            inPlace.layAhead (1);
                            ASSERT_EQ (inPlace.process (x), copied.process (x))
                                << from << " -> " << to << " -> " << then << " after " << written << ", write " << x;
                        }
                    };
                    writeBoth (written);
                    testsupport::RealtimeGuard guard;
                    copied.resize (to, 0.0, 0.0, 0.0);
                    inPlace.resizeLaidAhead (to);
                    writeBoth (to / 2);
                    copied.resize (then, 0.0, 0.0, 0.0);
                    inPlace.resizeLaidAhead (then);
                    writeBoth (2 * room + 3);
                    const auto counts = guard.stop();
                    ASSERT_EQ (inPlace.getLength(), then);
                    EXPECT_EQ (counts.allocations, 0) << from << " -> " << to << " -> " << then;
                }
}
