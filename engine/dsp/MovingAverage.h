#pragma once

#include "engine/dsp/AlignedBuffer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

// Mean of the last N values. Two partial sums (values entered in the current pass over
// the ring, values still left from the previous pass) are swapped every N entries, so
// rounding error never accumulates beyond one pass. Value is a double or a vector of lanes,
// each lane a window of its own that shares the ring's positions with the others.
template <typename Value>
class BasicMovingAverage
{
public:
    // n values (at least 1), all zero; allocates only for more values than the ring has
    // held before. Nothing happens when n is the current size.
    void setSize (std::uint32_t n)
    {
        n = std::max<std::uint32_t> (n, 1);
        if (n == size)
            return;
        size = n;
        // The ring keeps its room: a model prepared again for another disc speed then gives
        // no memory back to the system, which would stall the other threads of the process.
        if (ring.size() < size)
            ring.allocate (size);
        inverseSize = 1.0 / size;
        fill (Value {});
    }

    // Sets every value of the window to value.
    void fill (Value value) noexcept
    {
        fillLazily (value);
        layTo (size);
    }

    // As fill, but a cell receives the value only when layAhead reaches it: a long window
    // costs the caller nothing at once, and each later call only the cells it is about to
    // read. Until the window has been laid through, every add must follow a layAhead that
    // covers it.
    void fillLazily (Value value) noexcept
    {
        index = 0;
        counter = 0;
        newSum = stored (Value {});
        oldSum = stored (value * static_cast<double> (size));
        lazyValue = stored (value);
        laid = 0;
    }

    // Lays a lazy fill into the cells the next count adds read.
    void layAhead (std::uint32_t count) noexcept
    {
        if (laid < size)
            layTo (std::min (size, index + count));
    }

    void add (Value value) noexcept
    {
        addEach (1, [value] (int) { return value; }, [] (int, Value) {});
    }

    Value average() const noexcept { return (loaded (oldSum) + loaded (newSum)) * inverseSize; }

    // n calls of add, averages[i] receiving the average after the i-th, with the sums kept
    // in registers over the run.
    void addBlock (const Value* values, int n, Value* averages) noexcept
    {
        addEach (n, [values] (int i) { return values[i]; }, [averages] (int i, Value average) { averages[i] = average; });
    }

    // n calls of add with valueAt (i), each followed by visit (i, the average after it), with
    // the sums kept in registers over the run.
    template <typename ValueAt, typename Visit>
    [[gnu::always_inline]] void addEach (int n, ValueAt valueAt, Visit visit) noexcept
    {
        Value* cells = ring.data();
        Value fresh = loaded (newSum), old = loaded (oldSum);
        std::uint32_t at = index, filled = counter;
        auto enter = [&fresh, &old] (Value& cell, Value value)
        {
            fresh += value;
            old -= cell;
            cell = value;
        };
        // Runs end where the ring wraps or a pass ends, so that neither is tested per value.
        for (int i = 0; i < n; ++i)
        {
            const auto run = std::min ({ static_cast<std::uint32_t> (n - i), size - at, size - filled });
            Value* runCells = cells + at;
            for (std::uint32_t k = 0; k + 1 < run; ++k, ++i)
            {
                enter (runCells[k], valueAt (i));
                visit (i, (old + fresh) * inverseSize);
            }
            enter (runCells[run - 1], valueAt (i));
            at = at + run == size ? 0 : at + run;
            filled += run;
            if (filled == size)
            {
                // The pass ended on the run's last value: its average comes from the swapped sums.
                filled = 0;
                old = fresh;
                fresh = Value {};
            }
            visit (i, (old + fresh) * inverseSize);
        }
        newSum = stored (fresh);
        oldSum = stored (old);
        index = at;
        counter = filled;
    }

private:
    // Lanes kept in memory as doubles: a vector type's alignment may fall short of its size
    // where the clones for wider registers take it to be its size. The ring is aligned to it.
    using Stored = std::array<double, sizeof (Value) / sizeof (double)>;

    static Stored stored (Value v) noexcept
    {
        Stored s;
        std::memcpy (s.data(), &v, sizeof v);
        return s;
    }

    static Value loaded (const Stored& s) noexcept
    {
        Value v;
        std::memcpy (&v, s.data(), sizeof v);
        return v;
    }

    void layTo (std::uint32_t end) noexcept
    {
        if (end > laid)
        {
            std::fill (ring.data() + laid, ring.data() + end, loaded (lazyValue));
            laid = end;
        }
    }

    AlignedBuffer<Value, sizeof (Value)> ring;
    std::uint32_t size = 0, index = 0, counter = 0;
    std::uint32_t laid = 0; // cells before this hold the fill value or newer ones
    Stored lazyValue {};
    double inverseSize = 0.0;
    Stored newSum {}, oldSum {};
};

using MovingAverage = BasicMovingAverage<double>;
