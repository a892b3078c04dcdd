#include "engine/dsp/MinMaxPyramid.h"

#include <algorithm>
#include <limits>

void MinMaxPyramid::setSize (std::uint32_t n)
{
    n = std::max<std::uint32_t> (n, 1);
    if (n == size)
        return;

    // Each level is padded to a multiple of 8 so every parent has exactly 8 children.
    std::vector<std::size_t> offsets;
    std::vector<std::size_t> used;
    std::size_t total = 0;
    for (std::size_t a = n; a > 1; a = (a + 7) / 8)
    {
        offsets.push_back (total);
        used.push_back (a);
        total += (a + 7) / 8 * 8;
    }
    offsets.push_back (total);

    std::vector<double> storage (total + 1, fillerValue());
    for (std::size_t level = 0; level < used.size(); ++level)
        std::fill_n (storage.begin() + (std::ptrdiff_t) offsets[level], used[level], 0.0);
    storage[total] = 0.0;

    cells = std::move (storage);
    levelOffsets = std::move (offsets);
    laidCounts = used;
    levelCounts = std::move (used);
    lazyPending = false;
    rootIndex = total;
    size = n;
    writeIndex = 0;
}

void MinMaxPyramid::fill (double value) noexcept
{
    fillLazily (value);
    layTo (size);
}

void MinMaxPyramid::fillLazily (double value) noexcept
{
    if (! cells.empty())
        cells[rootIndex] = value;
    writeIndex = 0;
    lazyValue = value;
    std::fill (laidCounts.begin(), laidCounts.end(), 0);
    lazyPending = true;
}

void MinMaxPyramid::layTo (std::uint32_t end) noexcept
{
    // A push at position p reads the 8 siblings of its cell at every level, so a level is
    // laid up to the end of the sibling group that holds position end - 1. Filler cells keep
    // their value: they never win against a real one.
    std::size_t span = 1;
    for (std::size_t level = 0; level < levelCounts.size(); ++level, span *= 8)
    {
        const std::size_t groups = (end + span * 8 - 1) / (span * 8);
        const std::size_t needed = std::min (levelCounts[level], groups * 8);
        auto& laid = laidCounts[level];
        if (needed > laid)
        {
            std::fill_n (cells.begin() + (std::ptrdiff_t) (levelOffsets[level] + laid), needed - laid, lazyValue);
            laid = needed;
        }
    }
    lazyPending = levelCounts.empty() ? false : laidCounts[0] < levelCounts[0];
}

void MinMaxPyramid::rebuild() noexcept
{
    for (std::size_t level = 0; level + 1 < levelOffsets.size(); ++level)
        for (std::uint32_t parent = 0; parent < (levelCounts[level] + 7) / 8; ++parent)
            updateParent (level, parent);
}

double MinMaxPyramid::fillerValue() const noexcept
{
    return kind == Kind::maximum ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
}
