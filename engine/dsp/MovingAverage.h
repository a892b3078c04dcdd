#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// Mean of the last N values. Two partial sums (values entered in the current pass over
// the ring, values still left from the previous pass) are swapped every N entries, so
// rounding error never accumulates beyond one pass.
class MovingAverage
{
public:
    // Re-allocates for n values (at least 1), all zero; nothing happens when n is the
    // current size.
    void setSize (std::uint32_t n);

    // Sets every value of the window to value.
    void fill (double value) noexcept;

    // As fill, but a cell receives the value only when layAhead reaches it: a long window
    // costs the caller nothing at once, and each later call only the cells it is about to
    // read. Until the window has been laid through, every add must follow a layAhead that
    // covers it.
    void fillLazily (double value) noexcept;

    // Lays a lazy fill into the cells the next count adds read.
    void layAhead (std::uint32_t count) noexcept
    {
        if (laid < size)
            layTo (std::min (size, index + count));
    }

    void add (double value) noexcept
    {
        newSum += value;
        oldSum -= ring[index];
        ring[index] = value;
        index = index + 1 == size ? 0 : index + 1;
        if (++counter == size)
        {
            counter = 0;
            oldSum = newSum;
            newSum = 0.0;
        }
    }

    double average() const noexcept { return (oldSum + newSum) * inverseSize; }

    // n calls of add, averages[i] receiving the average after the i-th, with the sums kept
    // in registers over the run.
    void addBlock (const double* values, int n, double* averages) noexcept
    {
        double* cells = ring.data();
        double fresh = newSum, old = oldSum;
        std::uint32_t at = index, filled = counter;
        for (int i = 0; i < n; ++i)
        {
            fresh += values[i];
            old -= cells[at];
            cells[at] = values[i];
            at = at + 1 == size ? 0 : at + 1;
            if (++filled == size)
            {
                filled = 0;
                old = fresh;
                fresh = 0.0;
            }
            averages[i] = (old + fresh) * inverseSize;
        }
        newSum = fresh;
        oldSum = old;
        index = at;
        counter = filled;
    }

private:
    void layTo (std::uint32_t end) noexcept;

    std::vector<double> ring;
    std::uint32_t size = 0, index = 0, counter = 0;
    std::uint32_t laid = 0; // cells before this hold the fill value or newer ones
    double lazyValue = 0.0;
    double inverseSize = 0.0, newSum = 0.0, oldSum = 0.0;
};
