#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// Sliding maximum (or minimum) of the last N values pushed. Level 0 is a ring of N
// cells; every parent level holds the extremum of 8 children, so a push recomputes
// one cell per level and the root always holds the extremum of the window.
class MinMaxPyramid
{
public:
    enum class Kind
    {
        maximum,
        minimum
    };

    explicit MinMaxPyramid (Kind extremum = Kind::maximum) : kind (extremum) {}

    // A window of n values (at least 1), every cell reset; allocates only for more cells
    // than it has held before. Nothing happens when n is the current size.
    void setSize (std::uint32_t n);

    // Every cell of the window and every parent holds value; the write index becomes 0.
    void fill (double value) noexcept;

    // Back to the state after setSize: every cell 0, write index 0.
    void clear() noexcept { fill (0.0); }

    // As fill, but cells receive the value only when layAhead reaches them: the root holds
    // it at once, and each later call lays just the cells (and parents) its pushes read.
    // Until the window has been laid through, every push must follow a layAhead covering it.
    void fillLazily (double value) noexcept;

    // Lays a lazy fill into every cell the next count pushes read or recompute.
    void layAhead (std::uint32_t count) noexcept
    {
        if (lazyPending)
            layTo (std::min (size, writeIndex + count));
    }

    void push (double value) noexcept
    {
        ambiguousCells = ambiguousCells + isAmbiguous (value) - isAmbiguous (cells[writeIndex]);
        cells[writeIndex] = value;
        std::uint32_t child = writeIndex;
        writeIndex = writeIndex + 1 == size ? 0 : writeIndex + 1;
        // A parent that keeps its value, bit for bit, leaves every level above it as it was.
        for (std::size_t level = 0; level + 1 < levelOffsets.size(); ++level)
        {
            const std::uint32_t parent = child / 8;
            if (! updateParent (level, parent))
                break;
            child = parent;
        }
    }

    // A whole window's worth of pushes at once: after startDeferred(), runs of pushDeferred
    // adding up to getSize() values and one rebuild() leave the pyramid as getSize() calls of
    // push after a clear would, with each parent computed once instead of once per push.
    // Every cell is rewritten, so none is cleared first.
    void startDeferred() noexcept
    {
        writeIndex = 0;
        lazyPending = false;
    }
    // count pushes of value.
    void pushDeferred (double value, std::uint32_t count) noexcept
    {
        while (count > 0)
        {
            const std::uint32_t run = std::min (count, size - writeIndex);
            std::fill_n (cells.data() + writeIndex, run, value);
            count -= run;
            writeIndex = writeIndex + run == size ? 0 : writeIndex + run;
        }
    }
    void rebuild() noexcept;

    // n calls of push, roots[i] receiving the root after the i-th, with each parent
    // recomputed once per call rather than once per value.
    void pushBlock (const double* values, int n, double* roots) noexcept;

    double root() const noexcept { return cells[rootIndex]; }
    std::uint32_t getSize() const noexcept { return size; }
    std::size_t getNumCells() const noexcept { return cells.size(); }

private:
    double fillerValue() const noexcept;
    // Lays the fill into the cells of every level that pushes up to position end read.
    void layTo (std::uint32_t end) noexcept;

    // A root found by another order of comparisons is the same, bit for bit, unless the
    // window holds a NaN or a negative zero (which compares equal to a positive one).
    static std::uint32_t isAmbiguous (double v) noexcept { return v != v || (v == 0.0 && std::signbit (v)) ? 1u : 0u; }

    // pushBlock while neither the window nor the values hold a NaN or a negative zero: every
    // order of comparisons then gives the same extremum, so they run in lanes.
    template <typename Extremum>
    void pushUnambiguous (const double* values, int n, double* roots) noexcept;
    // Extremum of the level-0 cells first .. end - 1, read through the parents of whole groups.
    template <typename Extremum>
    double rangeExtremum (std::uint32_t first, std::uint32_t end) const noexcept;
    // Recomputes the parents of level-0 cells first .. end - 1 up to the root.
    template <typename Extremum>
    void updateParents (std::uint32_t first, std::uint32_t end) noexcept;

    // Recomputes one parent from its 8 children; false when it came out unchanged.
    bool updateParent (std::size_t level, std::uint32_t parent) noexcept
    {
        const double* c = cells.data() + levelOffsets[level] + parent * 8;
        const double e = kind == Kind::maximum ? extremumOf8 (c, [] (double a, double b) { return b > a ? b : a; })
                                               : extremumOf8 (c, [] (double a, double b) { return b < a ? b : a; });
        double& cell = cells[levelOffsets[level + 1] + parent];
        const bool changed = std::memcmp (&cell, &e, sizeof e) != 0;
        cell = e;
        return changed;
    }

    // A tree of pairwise picks that each keep the earlier of equal values: the same cell
    // wins as in a left-to-right scan, with a shorter chain of dependent comparisons.
    template <typename Pick>
    static double extremumOf8 (const double* c, Pick pick) noexcept
    {
        return pick (pick (pick (c[0], c[1]), pick (c[2], c[3])), pick (pick (c[4], c[5]), pick (c[6], c[7])));
    }

    Kind kind;
    std::vector<double> cells;               // level 0, the parent levels, then the root
    std::vector<std::size_t> levelOffsets;   // start of each level; the last entry is the root
    std::vector<std::size_t> levelCounts;    // cells of each level below the root that are not filler
    std::vector<std::size_t> laidCounts;     // cells of each level that hold the lazy fill or newer values
    double lazyValue = 0.0;
    bool lazyPending = false;
    std::uint32_t size = 0, writeIndex = 0;
    std::size_t rootIndex = 0;
    std::uint32_t ambiguousCells = 0; // window cells that are NaN or a negative zero
};
