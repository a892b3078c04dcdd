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
    ambiguousCells = 0;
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
    ambiguousCells = isAmbiguous (value) * size;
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
    ambiguousCells = 0;
    for (std::uint32_t i = 0; i < size; ++i)
        ambiguousCells += isAmbiguous (cells[i]);
    for (std::size_t level = 0; level + 1 < levelOffsets.size(); ++level)
        for (std::uint32_t parent = 0; parent < (levelCounts[level] + 7) / 8; ++parent)
            updateParent (level, parent);
}

double MinMaxPyramid::fillerValue() const noexcept
{
    return kind == Kind::maximum ? std::numeric_limits<double>::lowest() : std::numeric_limits<double>::max();
}

void MinMaxPyramid::pushBlock (const double* values, int n, double* roots) noexcept
{
    if (n <= 0)
        return;
    constexpr int chunk = 64;
    std::uint32_t fresh = 0;
    for (int i = 0; i < n; ++i)
        fresh += isAmbiguous (values[i]);
    if (fresh != 0 || ambiguousCells != 0 || lazyPending || n > chunk || static_cast<std::uint32_t> (n) >= size)
    {
        for (int i = 0; i < n; ++i)
        {
            push (values[i]);
            roots[i] = root();
        }
        return;
    }

    // After the i-th value the window is values 0 .. i, the cells still to be overwritten
    // by values i + 1 .. n - 1, and every other cell, whose extremum does not change.
    const std::uint32_t first = writeIndex, count = static_cast<std::uint32_t> (n);
    const std::uint32_t end = first + count <= size ? first + count : first + count - size;
    double later[chunk];
    double tail = fillerValue();
    for (int i = n - 1; i >= 0; --i)
    {
        later[i] = tail;
        const std::uint32_t cell = first + static_cast<std::uint32_t> (i);
        tail = pick (tail, cells[cell < size ? cell : cell - size]);
    }
    // A root beyond every overwritten cell lies among the others.
    const double whole = root();
    const double others = pick (tail, whole) != tail ? whole
                          : end > first             ? pick (rangeExtremum (end, size), rangeExtremum (0, first))
                                                    : rangeExtremum (end, first);
    double head = fillerValue();
    for (int i = 0; i < n; ++i)
    {
        head = pick (head, values[i]);
        roots[i] = pick (pick (head, later[i]), others);
    }

    for (std::uint32_t i = 0; i < count; ++i)
    {
        const std::uint32_t cell = first + i;
        cells[cell < size ? cell : cell - size] = values[i];
    }
    writeIndex = end == size ? 0 : end;
    if (end > first)
    {
        updateParents (first, end);
    }
    else
    {
        updateParents (first, size);
        updateParents (0, end);
    }
}

double MinMaxPyramid::rangeExtremum (std::uint32_t first, std::uint32_t end) const noexcept
{
    double e = fillerValue();
    std::size_t lo = first, hi = end;
    for (std::size_t level = 0; lo < hi; ++level)
    {
        const double* c = cells.data() + levelOffsets[level];
        for (; lo < hi && lo % 8 != 0; ++lo)
            e = pick (e, c[lo]);
        for (; lo < hi && hi % 8 != 0; --hi)
            e = pick (e, c[hi - 1]);
        lo /= 8;
        hi /= 8;
    }
    return e;
}

void MinMaxPyramid::updateParents (std::uint32_t first, std::uint32_t end) noexcept
{
    if (first >= end)
        return;
    std::uint32_t lo = first / 8, hi = (end - 1) / 8;
    for (std::size_t level = 0; level + 1 < levelOffsets.size(); ++level)
    {
        bool changed = false;
        for (std::uint32_t parent = lo; parent <= hi; ++parent)
            changed = updateParent (level, parent) || changed;
        // Parents that all kept their values, bit for bit, leave every level above as it was.
        if (! changed)
            break;
        lo /= 8;
        hi /= 8;
    }
}
