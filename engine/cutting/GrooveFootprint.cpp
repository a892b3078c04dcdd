#include "engine/cutting/GrooveFootprint.h"
#include "engine/dsp/StereoLanes.h"
#include "engine/dsp/TargetClones.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <emmintrin.h>

void GrooveFootprint::prepare (double fs)
{
    sampleRate = fs;
    const auto length = static_cast<std::uint32_t> (std::floor (60.0 / rpm * fs / (minRadius * 2.0 * M_PI) * maxSpread));
    innerLine.resize (length, 0.0, 0.0, 0.0);
    outerLine.resize (length, 0.0, 0.0, 0.0);
    radiusLine.resize (length, 0.0, 0.0, 0.0);
}

void GrooveFootprint::setDiscSpeed (double discRpm)
{
    samplesPerRevolution = 60.0 / std::max (rpm, discRpm) * sampleRate;
}

namespace
{
// Every cell is first compared with a bound that never lies beyond its exact cut line
// value under round-to-nearest (the margin of 2^-45 covers the roundings of the
// reciprocal and the products); only a cell past its bound needs the exact value with
// its division. The cut rarely reaches the older samples, so nearly every cell stops at
// the bound. The margin shrinks the slope towards the edge, which keeps the bound on the
// right side only because a carve needs outer > inner: the inner slope is then never
// negative and the outer never positive.
constexpr double boundMargin = 1.0 - 0x1p-45;

// Slopes outside the range where no product can underflow or overflow get bound 0: the
// cut line lies on the centre's side of the edge, so the edge itself still bounds it. One
// formula for one edge and for the edges of four frames in lanes, so that the two agree.
template <typename Value>
[[gnu::always_inline]] inline void boundSlope (const Value& towardsCentre, const Value& reciprocal, Value& slope) noexcept
{
    const Value size = towardsCentre < 0.0 ? -towardsCentre : towardsCentre;
    const Value bound = towardsCentre * reciprocal * boundMargin;
    slope = (size >= 0x1p-900) & (size <= 0x1p900) & (reciprocal >= 0x1p-100) ? bound : Value {};
}

// The cuts of a chunk of frames, a run per value, and the cells each frame's carve reaches.
struct ChunkCuts
{
    static constexpr int size = 64;
    double spread[size], innerLimit[size], outerLimit[size];
    std::uint32_t carved[size];
};

// Half the cut width in samples along the groove, and the two edges' bounds at age 1, which
// every cell within the carve must lie beyond for the carve to leave it alone. Each depends
// on its frame alone, so four frames go in lanes before the lines are walked.
template <typename Value>
struct FrameCut
{
    Value spread, innerLimit, outerLimit;
};

template <typename Value>
[[gnu::always_inline]] inline FrameCut<Value> frameCut (const Value& in, const Value& out, const Value& radius, double floor, double widest,
                                                   double revolution) noexcept
{
    const Value r = radius < floor ? Value {} + floor : radius;
    const Value width = out - in;
    const Value open = 0.0 < width ? width : Value {};
    const Value m = (open < widest ? open : Value {} + widest) * 0.5 * revolution / (r * 2.0 * M_PI);
    const Value centre = (in + out) / 2.0, reciprocal = 1.0 / m;
    Value innerSlope, outerSlope;
    boundSlope (centre - in, reciprocal, innerSlope);
    boundSlope (centre - out, reciprocal, outerSlope);
    return { m, in + innerSlope * 1.0, out + outerSlope * 1.0 };
}

struct EdgeCut
{
    double edge, towardsCentre, slope;

    double bound (double age) const noexcept { return edge + slope * age; }
};

template <bool innerEdge>
void cutCell (double& cell, std::uint32_t a, const EdgeCut& cut, double m) noexcept
{
    const double age = a;
    if (innerEdge ? cell <= cut.bound (age) : cell >= cut.bound (age))
        return;
    const double line = cut.edge + cut.towardsCentre * age / m;
    cell = innerEdge ? std::min (cell, line) : std::max (cell, line);
}

// The two edge lines' cells and the write index they share, held in registers over a run
// of frames. The index may equal the length at the end of a run.
struct EdgeLines
{
    double* inner;
    double* outer;
    std::uint32_t length, writeIndex;

    std::uint32_t indexAtAge (std::uint32_t age) const noexcept
    {
        const std::uint32_t back = age + 1;
        return writeIndex >= back ? writeIndex - back : writeIndex + length - back;
    }
};

// Whether the count cells from lowest on are all at or below innerLimit in the inner line
// and at or above outerLimit in the outer line. Four at a time, the last four overlapping
// the ones before if need be. A NaN cell may drop out of the extremum: a cut leaves it as
// it is anyway.
__attribute__ ((always_inline)) inline bool withinLimits (const double* innerLowest, const double* outerLowest,
                                                          std::uint32_t count, double innerLimit, double outerLimit) noexcept
{
    if (count < 4)
    {
        bool within = true;
        for (std::uint32_t j = 0; j < count; ++j)
            within &= innerLowest[j] <= innerLimit && outerLowest[j] >= outerLimit;
        return within;
    }
    QuadLanes highest, lowest;
    std::memcpy (&highest, innerLowest + count - 4, sizeof highest);
    std::memcpy (&lowest, outerLowest + count - 4, sizeof lowest);
    for (std::uint32_t j = 0; j + 4 < count; j += 4)
    {
        QuadLanes innerCells, outerCells;
        std::memcpy (&innerCells, innerLowest + j, sizeof innerCells);
        std::memcpy (&outerCells, outerLowest + j, sizeof outerCells);
        highest = highest < innerCells ? innerCells : highest;
        lowest = outerCells < lowest ? outerCells : lowest;
    }
    const QuadLanes innerLimits = innerLimit - QuadLanes {}, outerLimits = outerLimit - QuadLanes {};
    const QuadMask inside = (highest <= innerLimits) & (lowest >= outerLimits);
    StereoMask halves[2];
    std::memcpy (halves, &inside, sizeof halves);
    return _mm_movemask_pd (reinterpret_cast<__m128d> (halves[0] & halves[1])) == 3;
}

// Whether every cell at ages 1 .. carved lies within its edge's bound at age 1. A carve needs
// outer > inner, so the inner bound never falls with age and the outer never rises: cells
// within the bounds at age 1 are within their own. Ages past the newest cell's index wrap to
// the end of the lines.
__attribute__ ((always_inline)) inline bool withinCut (const EdgeLines& lines, double innerLimit, double outerLimit,
                                                       std::uint32_t carved) noexcept
{
    const auto within = [&] (std::uint32_t oldest, std::uint32_t count) {
        return withinLimits (lines.inner + oldest, lines.outer + oldest, count, innerLimit, outerLimit);
    };
    const std::uint32_t newestIndex = lines.writeIndex == 0 ? lines.length - 1 : lines.writeIndex - 1;
    if (carved <= newestIndex)
        return within (newestIndex - carved, carved);
    return (newestIndex == 0 || within (0, newestIndex)) && within (lines.indexAtAge (carved), carved - newestIndex);
}

// Ages 1 .. carved of the two edge lines, each cell cut against its exact line.
[[gnu::noinline]] void carve (const EdgeLines& lines, double in, double out, double m, std::uint32_t carved) noexcept
{
    const double centre = (in + out) / 2.0, reciprocal = 1.0 / m;
    EdgeCut innerCut { in, centre - in, 0.0 }, outerCut { out, centre - out, 0.0 };
    boundSlope (innerCut.towardsCentre, reciprocal, innerCut.slope);
    boundSlope (outerCut.towardsCentre, reciprocal, outerCut.slope);
    for (std::uint32_t a = 1; a <= carved; ++a)
    {
        cutCell<true> (lines.inner[lines.indexAtAge (a)], a, innerCut, m);
        cutCell<false> (lines.outer[lines.indexAtAge (a)], a, outerCut, m);
    }
}

// The frames' cuts, four at a time in lanes and the rest one by one, and the cells each
// frame's carve reaches: the whole part of its spread, at most reach. Returns the most cells
// any of them reaches.
template <bool atFixedRadius>
[[gnu::always_inline]] inline std::uint32_t measureCuts (const double* inner, const double* outer, const double* radius,
                                                         double fixedRadius, int n, const GrooveFootprint& f,
                                                         std::uint32_t reach, ChunkCuts& cuts) noexcept
{
    const double floor = f.minRadius, widest = f.maxWidth, revolution = f.samplesPerRevolution;
    int k = 0;
    for (; k + 4 <= n; k += 4)
    {
        QuadLanes in, out, r = fixedRadius - QuadLanes {};
        std::memcpy (&in, inner + k, sizeof in);
        std::memcpy (&out, outer + k, sizeof out);
        if (! atFixedRadius)
            std::memcpy (&r, radius + k, sizeof r);
        const FrameCut<QuadLanes> four = frameCut (in, out, r, floor, widest, revolution);
        std::memcpy (cuts.spread + k, &four.spread, sizeof four.spread);
        std::memcpy (cuts.innerLimit + k, &four.innerLimit, sizeof four.innerLimit);
        std::memcpy (cuts.outerLimit + k, &four.outerLimit, sizeof four.outerLimit);
    }
    for (; k < n; ++k)
    {
        const FrameCut<double> one = frameCut (inner[k], outer[k], atFixedRadius ? fixedRadius : radius[k], floor, widest, revolution);
        cuts.spread[k] = one.spread;
        cuts.innerLimit[k] = one.innerLimit;
        cuts.outerLimit[k] = one.outerLimit;
    }
    std::uint32_t most = 0;
    for (k = 0; k < n; ++k)
    {
        cuts.carved[k] = std::min (static_cast<std::uint32_t> (static_cast<std::int64_t> (cuts.spread[k])), reach);
        most = std::max (most, cuts.carved[k]);
    }
    return most;
}

// Frames up to the end of the lines, which do not wrap within them. Each frame exchanges
// its values for the lines' oldest and is then carved into the cells before it. When no
// carve of the run can reach a cell that a later frame of the run exchanges, the run
// exchanges all its frames first, in a loop the compiler can take several at a time.
template <bool atFixedRadius>
__attribute__ ((always_inline)) inline void cutRun (GrooveFootprint& f, double* inner, double* outer, double* radius,
                                                    double fixedRadius, const ChunkCuts& cuts, std::uint32_t from,
                                                    std::uint32_t run, bool exchangeFirst) noexcept
{
    const double floor = f.minRadius;
    const std::uint32_t first = f.innerLine.getWriteIndex();
    EdgeLines lines { f.innerLine.data(), f.outerLine.data(), f.innerLine.getLength(), first };
    double* const innerCells = lines.inner + first;
    double* const outerCells = lines.outer + first;
    double* const radii = f.radiusLine.data() + first;
    const auto exchangeRadii = [&] (std::uint32_t begin, std::uint32_t end) {
        for (std::uint32_t k = begin; k < end; ++k)
        {
            const double r = std::max (atFixedRadius ? fixedRadius : radius[k], floor);
            if (! atFixedRadius)
                radius[k] = radii[k];
            radii[k] = r;
        }
    };
    const auto cut = [&] (std::uint32_t k) {
        const std::uint32_t c = from + k, carved = cuts.carved[c];
        lines.writeIndex = first + k + 1;
        if (carved != 0 && ! withinCut (lines, cuts.innerLimit[c], cuts.outerLimit[c], carved))
            carve (lines, innerCells[k], outerCells[k], cuts.spread[c], carved);
    };
    if (exchangeFirst)
    {
        std::swap_ranges (inner, inner + run, innerCells);
        std::swap_ranges (outer, outer + run, outerCells);
        exchangeRadii (0, run);
        for (std::uint32_t k = 0; k < run; ++k)
            cut (k);
    }
    else
    {
        for (std::uint32_t k = 0; k < run; ++k)
        {
            std::swap (inner[k], innerCells[k]);
            std::swap (outer[k], outerCells[k]);
            exchangeRadii (k, k + 1);
            cut (k);
        }
    }
}
} // namespace

void GrooveFootprint::process (double& inner, double& outer, double& radius) noexcept
{
    processFrames (&inner, &outer, &radius, 0.0, false, 1);
}

void GrooveFootprint::process (double* inner, double* outer, double* radius, int n) noexcept
{
    processFrames (inner, outer, radius, 0.0, false, n);
}

void GrooveFootprint::processAtRadius (double* inner, double* outer, double radius, int n) noexcept
{
    processFrames (inner, outer, nullptr, radius, true, n);
}

// One clone per instruction set for the whole run of frames, so that the lines' state and
// the fields stay in registers from frame to frame.
GRAVORA_TARGET_CLONES ("avx2", "default")
void GrooveFootprint::processFrames (double* inner, double* outer, double* radius, double fixedRadius, bool atFixedRadius,
                                     int n) noexcept
{
    if (n <= 0)
        return;
    refillIfRestarting (inner[0], outer[0], std::max (atFixedRadius ? fixedRadius : radius[0], minRadius));
    if (innerLine.getLength() == 0)
    {
        // Lines of length 0 delay nothing and leave no room to carve.
        for (int i = 0; ! atFixedRadius && i < n; ++i)
            radius[i] = std::max (radius[i], minRadius);
        return;
    }
    // Each frame's cut depends on the frame alone and is measured ahead, in lanes. The three
    // lines share their length and write index: a run of frames up to the end of the lines
    // keeps the index in a register.
    ChunkCuts cuts;
    const std::uint32_t length = innerLine.getLength();
    for (int done = 0; done < n;)
    {
        const int count = std::min (ChunkCuts::size, n - done);
        const std::uint32_t mostCarved = atFixedRadius
                                             ? measureCuts<true> (inner + done, outer + done, nullptr, fixedRadius, count, *this, length - 1, cuts)
                                             : measureCuts<false> (inner + done, outer + done, radius + done, 0.0, count, *this, length - 1, cuts);
        for (int measured = 0; measured < count;)
        {
            auto run = static_cast<std::uint32_t> (count - measured);
            innerLine.nextCells (run);
            // A carve reaches back at most mostCarved cells from its frame, and a later frame
            // of the run exchanges a cell at most run - 1 cells newer than its oldest: while
            // the two stay within the lines, no carve of the run reaches such a cell.
            const bool exchangeFirst = mostCarved + run <= length;
            const int at = done + measured;
            const auto from = static_cast<std::uint32_t> (measured);
            if (atFixedRadius)
                cutRun<true> (*this, inner + at, outer + at, nullptr, fixedRadius, cuts, from, run, exchangeFirst);
            else
                cutRun<false> (*this, inner + at, outer + at, radius + at, 0.0, cuts, from, run, exchangeFirst);
            innerLine.advance (run);
            outerLine.advance (run);
            radiusLine.advance (run);
            measured += static_cast<int> (run);
        }
        done += count;
    }
}

void GrooveFootprint::passThrough (double& inner, double& outer, double radius) noexcept
{
    refillIfRestarting (inner, outer, radius);
    inner = innerLine.process (inner);
    outer = outerLine.process (outer);
    radiusLine.process (radius);
}

void GrooveFootprint::refillIfRestarting (double inner, double outer, double radius) noexcept
{
    if (! restart)
        return;
    innerLine.fill (inner);
    outerLine.fill (outer);
    radiusLine.fill (radius);
    restart = false;
}
