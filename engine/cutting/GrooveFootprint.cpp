#include "engine/cutting/GrooveFootprint.h"
#include "engine/dsp/StereoLanes.h"
#include "engine/dsp/TargetClones.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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
// cut line lies on the centre's side of the edge, so the edge itself still bounds it. The
// inner edge's slope in lane 0, the outer's in lane 1, each chosen by a mask.
StereoLanes slopeBounds (StereoLanes towardsCentre, double reciprocal) noexcept
{
    const StereoLanes size = stereolanes::abs (towardsCentre), spread { reciprocal, reciprocal };
    const StereoMask usable = (size >= 0x1p-900) & (size <= 0x1p900) & (spread >= 0x1p-100);
    const StereoLanes bound = towardsCentre * spread * boundMargin;
    return reinterpret_cast<StereoLanes> (usable & reinterpret_cast<StereoMask> (bound));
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
    const auto inside = (highest <= innerLimits) & (lowest >= outerLimits);
    return (inside[0] & inside[1] & inside[2] & inside[3]) != 0;
}

// Ages 1 .. carved of the two edge lines: ages past the newest cell's index wrap to the end
// of the lines.
__attribute__ ((always_inline)) inline void carve (const EdgeLines& lines, double in, double out, double m,
                                                   std::uint32_t carved) noexcept
{
    const double centre = (in + out) / 2.0;
    const StereoLanes towardsCentre = StereoLanes { centre, centre } - StereoLanes { in, out };
    const StereoLanes slopes = slopeBounds (towardsCentre, 1.0 / m);
    const EdgeCut innerCut { in, towardsCentre[0], slopes[0] };
    const EdgeCut outerCut { out, towardsCentre[1], slopes[1] };

    // A carve needs outer > inner, so the inner bound never falls with age and the outer
    // never rises: cells within the bounds at age 1 are within their own. Nearly every
    // frame ends here.
    const double innerLimit = innerCut.bound (1.0), outerLimit = outerCut.bound (1.0);
    const std::uint32_t newestIndex = lines.writeIndex == 0 ? lines.length - 1 : lines.writeIndex - 1;
    const std::uint32_t unwrapped = std::min (carved, newestIndex);
    const auto within = [&] (std::uint32_t first, std::uint32_t count) {
        const std::uint32_t oldest = lines.indexAtAge (first + count - 1);
        return count == 0 || withinLimits (lines.inner + oldest, lines.outer + oldest, count, innerLimit, outerLimit);
    };
    if (within (1, unwrapped) && within (unwrapped + 1, carved - unwrapped))
        return;

    for (std::uint32_t a = 1; a <= carved; ++a)
    {
        cutCell<true> (lines.inner[lines.indexAtAge (a)], a, innerCut, m);
        cutCell<false> (lines.outer[lines.indexAtAge (a)], a, outerCut, m);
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

template <bool atFixedRadius>
__attribute__ ((always_inline)) inline void GrooveFootprint::cutRun (double* inner, double* outer, double* radius,
                                                                     double fixedRadius, std::uint32_t run) noexcept
{
    const double floor = minRadius, widest = maxWidth, revolution = samplesPerRevolution;
    const std::uint32_t first = innerLine.getWriteIndex(), mostCarved = innerLine.getLength() - 1;
    EdgeLines lines { innerLine.data(), outerLine.data(), innerLine.getLength(), first };
    double* const radii = radiusLine.data();
    for (std::uint32_t k = 0; k < run; ++k)
    {
        const double r = std::max (atFixedRadius ? fixedRadius : radius[k], floor);
        const double in = inner[k], out = outer[k];
        const std::uint32_t w = first + k;
        inner[k] = lines.inner[w];
        lines.inner[w] = in;
        outer[k] = lines.outer[w];
        lines.outer[w] = out;
        if (! atFixedRadius)
            radius[k] = radii[w];
        radii[w] = r;
        lines.writeIndex = w + 1;

        // Half the cut width in samples along the groove.
        const double m = std::min (widest, std::max (0.0, out - in)) * 0.5 * revolution / (r * 2.0 * M_PI);
        const auto carved = std::min (static_cast<std::uint32_t> (m), mostCarved);
        if (carved != 0)
            carve (lines, in, out, m, carved);
    }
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
    // The three lines share their length and write index: a run of frames up to the end
    // of the lines keeps the index in a register.
    for (int done = 0; done < n;)
    {
        auto run = static_cast<std::uint32_t> (n - done);
        innerLine.nextCells (run);
        if (atFixedRadius)
            cutRun<true> (inner + done, outer + done, nullptr, fixedRadius, run);
        else
            cutRun<false> (inner + done, outer + done, radius + done, 0.0, run);
        innerLine.advance (run);
        outerLine.advance (run);
        radiusLine.advance (run);
        done += static_cast<int> (run);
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
