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

    void add (double value) noexcept { step (ring.data(), value, newSum, oldSum, index, counter); }

    double average() const noexcept { return (oldSum + newSum) * inverseSize; }

    // n calls of add, averages[i] receiving the average after the i-th, with the sums kept
    // in registers over the run. Runs end where the ring wraps or a pass ends, so that
    // neither is tested per value.
    void addBlock (const double* values, int n, double* averages) noexcept
    {
        double* cells = ring.data();
        double fresh = newSum, old = oldSum;
        std::uint32_t at = index, filled = counter;
        for (int i = 0; i < n;)
        {
            const std::uint32_t run = std::min ({ static_cast<std::uint32_t> (n - i), size - at, size - filled });
            for (std::uint32_t k = 0; k < run; ++k)
            {
                fresh += values[i + static_cast<int> (k)];
                old -= cells[at + k];
                cells[at + k] = values[i + static_cast<int> (k)];
                averages[i + static_cast<int> (k)] = (old + fresh) * inverseSize;
            }
            i += static_cast<int> (run);
            at = at + run == size ? 0 : at + run;
            filled += run;
            if (filled == size)
            {
                // The pass ended on the run's last value: its average comes from the swapped sums.
                filled = 0;
                old = fresh;
                fresh = 0.0;
                averages[i - 1] = (old + fresh) * inverseSize;
            }
        }
        newSum = fresh;
        oldSum = old;
        index = at;
        counter = filled;
    }

private:
    // One add on the sums and positions given, members or a block's locals held in registers.
    [[gnu::always_inline]] void step (double* cells, double value, double& fresh, double& old, std::uint32_t& at,
                                      std::uint32_t& filled) const noexcept
    {
        fresh += value;
        old -= cells[at];
        cells[at] = value;
        at = at + 1 == size ? 0 : at + 1;
        if (++filled == size)
        {
            filled = 0;
            old = fresh;
            fresh = 0.0;
        }
    }

    void layTo (std::uint32_t end) noexcept;

    std::vector<double> ring;
    std::uint32_t size = 0, index = 0, counter = 0;
    std::uint32_t laid = 0; // cells before this hold the fill value or newer ones
    double lazyValue = 0.0;
    double inverseSize = 0.0, newSum = 0.0, oldSum = 0.0;
};
