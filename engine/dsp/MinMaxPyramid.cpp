#include "engine/dsp/MinMaxPyramid.h"

#include "engine/dsp/StereoLanes.h"
#include "engine/dsp/TargetClones.h"

#include <algorithm>
#include <limits>

void MinMaxPyramid::setSize (std::uint32_t n)
{
    n = std::max<std::uint32_t> (n, 1);
    if (n == size)
        return;

    // Each level is padded to a multiple of 8 so every parent has exactly 8 children. The
    // vectors keep their room: a model prepared again for another disc speed then gives no
    // memory back to the system, which would stall the other threads of the process.
    levelOffsets.clear();
    levelCounts.clear();
    std::size_t total = 0;
    for (std::size_t a = n; a > 1; a = (a + 7) / 8)
    {
        levelOffsets.push_back (total);
        levelCounts.push_back (a);
        total += (a + 7) / 8 * 8;
    }
    levelOffsets.push_back (total);

    cells.assign (total + 1, fillerValue());
    for (std::size_t level = 0; level < levelCounts.size(); ++level)
        std::fill_n (cells.begin() + (std::ptrdiff_t) levelOffsets[level], levelCounts[level], 0.0);
    cells[total] = 0.0;

    laidCounts = levelCounts;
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

namespace
{

// The larger or smaller of two values. Which of two equal values wins is left open: only
// values that are never a NaN or a negative zero come here.
struct Larger
{
    static constexpr bool larger = true;
    static constexpr double filler = std::numeric_limits<double>::lowest();
    static double of (double a, double b) noexcept { return a < b ? b : a; }
};

struct Smaller
{
    static constexpr bool larger = false;
    static constexpr double filler = std::numeric_limits<double>::max();
    static double of (double a, double b) noexcept { return b < a ? b : a; }
};
} // namespace

double MinMaxPyramid::fillerValue() const noexcept
{
    return kind == Kind::maximum ? Larger::filler : Smaller::filler;
}

namespace
{
// The extremum of count values, four at a time, the last four overlapping the ones before
// if need be.
template <typename Extremum>
[[gnu::always_inline]] inline double extremumOf (const double* values, std::uint32_t count) noexcept
{
    if (count < 4)
    {
        double e = Extremum::filler;
        for (std::uint32_t i = 0; i < count; ++i)
            e = Extremum::of (e, values[i]);
        return e;
    }
    QuadLanes e;
    std::memcpy (&e, values + count - 4, sizeof e);
    for (std::uint32_t i = 0; i + 4 < count; i += 4)
    {
        QuadLanes v;
        std::memcpy (&v, values + i, sizeof v);
        e = Extremum::larger ? (e < v ? v : e) : (v < e ? v : e);
    }
    return Extremum::of (Extremum::of (e[0], e[1]), Extremum::of (e[2], e[3]));
}

// Whether any of the n values is a NaN or a negative zero, four at a time, the last four
// overlapping the ones before if need be.
[[gnu::always_inline]] inline bool anyAmbiguous (const double* values, int n) noexcept
{
    if (n < 4)
    {
        bool any = false;
        for (int i = 0; i < n; ++i)
            any |= values[i] != values[i] || (values[i] == 0.0 && std::signbit (values[i]));
        return any;
    }
    QuadMask found {};
    const auto checkFour = [&] (int i) {
        QuadLanes v;
        std::memcpy (&v, values + i, sizeof v);
        found |= (v != v) | (reinterpret_cast<QuadMask> (v) == std::numeric_limits<std::int64_t>::min());
    };
    for (int i = 0; i + 4 < n; i += 4)
        checkFour (i);
    checkFour (n - 4);
    return (found[0] | found[1] | found[2] | found[3]) != 0;
}

constexpr int chunk = 64;
} // namespace

template <typename Extremum>
[[gnu::always_inline]] inline void MinMaxPyramid::pushUnambiguous (const double* values, int n, double* roots) noexcept
{
    // After the i-th value the window is values 0 .. i, the cells still to be overwritten
    // by values i + 1 .. n - 1, and every other cell, whose extremum does not change.
    const std::uint32_t first = writeIndex, count = static_cast<std::uint32_t> (n);
    const std::uint32_t end = first + count <= size ? first + count : first + count - size;
    const std::uint32_t beforeWrap = std::min (count, size - first);
    double* ring = cells.data();
    const double overwritten = Extremum::of (extremumOf<Extremum> (ring + first, beforeWrap), extremumOf<Extremum> (ring, count - beforeWrap));
    const double whole = root();

    // Mostly the root lies beyond every overwritten cell, among the others, and each new
    // root is the extremum of it and the values so far. So it is while a lazy fill is laid:
    // the overwritten cells then hold the fill value, as do the cells after them.
    const bool rootAmongOthers = Extremum::of (overwritten, whole) != overwritten || lazyPending;
    double later[chunk];
    double others = whole;
    if (! rootAmongOthers)
    {
        double tail = Extremum::filler;
        for (int i = n - 1; i >= 0; --i)
        {
            later[i] = tail;
            const std::uint32_t cell = first + static_cast<std::uint32_t> (i);
            tail = Extremum::of (tail, ring[cell < size ? cell : cell - size]);
        }
        others = end > first ? Extremum::of (rangeExtremum<Extremum> (end, size), rangeExtremum<Extremum> (0, first))
                             : rangeExtremum<Extremum> (end, first);
    }

    // The running extremum goes from run to run by value: stores through the pointers
    // cannot then touch it.
    const auto pushRun = [] (double head, const double* v, double* r, double* cell, std::uint32_t c) {
        for (std::uint32_t i = 0; i < c; ++i)
        {
            head = Extremum::of (head, v[i]);
            r[i] = head;
            cell[i] = v[i];
        }
        return head;
    };
    const double head = pushRun (rootAmongOthers ? whole : Extremum::filler, values, roots, ring + first, beforeWrap);
    pushRun (head, values + beforeWrap, roots + beforeWrap, ring, count - beforeWrap);
    if (! rootAmongOthers)
        for (int i = 0; i < n; ++i)
            roots[i] = Extremum::of (Extremum::of (roots[i], later[i]), others);

    writeIndex = end == size ? 0 : end;
    if (end > first)
    {
        updateParents<Extremum> (first, end);
    }
    else
    {
        updateParents<Extremum> (first, size);
        updateParents<Extremum> (0, end);
    }
}

template <typename Extremum>
double MinMaxPyramid::rangeExtremum (std::uint32_t first, std::uint32_t end) const noexcept
{
    double e = Extremum::filler;
    std::size_t lo = first, hi = end;
    for (std::size_t level = 0; lo < hi; ++level)
    {
        const double* c = cells.data() + levelOffsets[level];
        for (; lo < hi && lo % 8 != 0; ++lo)
            e = Extremum::of (e, c[lo]);
        for (; lo < hi && hi % 8 != 0; --hi)
            e = Extremum::of (e, c[hi - 1]);
        lo /= 8;
        hi /= 8;
    }
    return e;
}

template <typename Extremum>
[[gnu::always_inline]] inline void MinMaxPyramid::updateParents (std::uint32_t first, std::uint32_t end) noexcept
{
    if (first >= end)
        return;
    std::uint32_t lo = first / 8, hi = (end - 1) / 8;
    for (std::size_t level = 0; level + 1 < levelOffsets.size(); ++level)
    {
        bool changed = false;
        const double* children = cells.data() + levelOffsets[level];
        double* parents = cells.data() + levelOffsets[level + 1];
        for (std::uint32_t parent = lo; parent <= hi; ++parent)
        {
            const double e = extremumOf<Extremum> (children + parent * 8, 8);
            changed |= parents[parent] != e;
            parents[parent] = e;
        }
        // Parents that all kept their values leave every level above as it was.
        if (! changed)
            break;
        lo /= 8;
        hi /= 8;
    }
}

// One clone per instruction set: the lanes of the wider ones take four values at once, in
// the helpers inlined here.
GRAVORA_TARGET_CLONES ("avx2", "default")
void MinMaxPyramid::pushBlock (const double* values, int n, double* roots) noexcept
{
    if (n <= 0)
        return;
    const bool anyOrder = ambiguousCells == 0 && n <= chunk && static_cast<std::uint32_t> (n) < size && ! anyAmbiguous (values, n);
    if (! anyOrder)
    {
        for (int i = 0; i < n; ++i)
        {
            push (values[i]);
            roots[i] = root();
        }
    }
    else if (kind == Kind::maximum)
    {
        pushUnambiguous<Larger> (values, n, roots);
    }
    else
    {
        pushUnambiguous<Smaller> (values, n, roots);
    }
}
