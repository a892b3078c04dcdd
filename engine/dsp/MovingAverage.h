#pragma once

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

private:
    std::vector<double> ring;
    std::uint32_t size = 0, index = 0, counter = 0;
    double inverseSize = 0.0, newSum = 0.0, oldSum = 0.0;
};
