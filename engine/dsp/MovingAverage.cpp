/*
 * Sizes and resets the averaging ring; fill() is a lazy fill whose cells are then laid at once up
 * to size.
 */
#include "engine/dsp/MovingAverage.h"

#include <algorithm>

void MovingAverage::setSize (std::uint32_t n)
{
    n = std::max<std::uint32_t> (n, 1);
    if (n == size)
        return;
    size = n;
    ring.assign (size, 0.0);
    inverseSize = 1.0 / size;
    fill (0.0);
}

void MovingAverage::fill (double value) noexcept
{
    fillLazily (value);
    layTo (size);
}

void MovingAverage::fillLazily (double value) noexcept
{
    index = 0;
    counter = 0;
    newSum = 0.0;
    // The whole window counts as the previous pass: value 0.5 with size 4 gives 2.0 before any
    // cell is written.
    oldSum = value * size;
    lazyValue = value;
    laid = 0;
}

void MovingAverage::layTo (std::uint32_t end) noexcept
{
    if (end > laid)
    {
        std::fill (ring.begin() + static_cast<std::ptrdiff_t> (laid), ring.begin() + static_cast<std::ptrdiff_t> (end), lazyValue);
        laid = end;
    }
}
