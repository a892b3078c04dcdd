#include "engine/cutting/GrooveFootprint.h"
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
// value (the margin of 2^-45 covers the roundings of the reciprocal and the products);
// only a cell past its bound needs the exact value with its division. The cut rarely
// reaches the older samples, so nearly every cell stops at the bound.
constexpr double boundMargin = 1.0 - 0x1p-45;

// Slopes outside the range where no product can underflow or overflow get bound 0: the
// cut line lies on the centre's side of the edge, so the edge itself still bounds it.
double slopeBound (double towardsCentre, double reciprocal) noexcept
{
    const double size = std::abs (towardsCentre);
    return size >= 0x1p-900 && size <= 0x1p900 ? towardsCentre * reciprocal * boundMargin : 0.0;
}

// One edge's cut: the cell a samples old moves to the line from edge towards the centre
// (reached at age m) where that line lies inside it.
struct EdgeCut
{
    double edge, towardsCentre, slope;
};

template <bool innerEdge>
void cutCell (double& cell, std::uint32_t a, const EdgeCut& cut, double m) noexcept
{
    const double age = a;
    const double bound = cut.edge + cut.slope * age;
    if (innerEdge ? cell <= bound : cell >= bound)
        return;
    const double line = cut.edge + cut.towardsCentre * age / m;
    cell = innerEdge ? std::min (cell, line) : std::max (cell, line);
}

typedef double Lanes __attribute__ ((vector_size (32)));
typedef std::int64_t LaneMask __attribute__ ((vector_size (32)));

// Whether every cell of count ages from first on, lying backwards from innerFirst and
// outerFirst, is inside its bound (inner cells at or below, outer cells at or above).
// Reads only: four ages at a time, the last four overlapping the ones before if need be.
GRAVORA_TARGET_CLONES ("avx2", "default")
bool insideBounds (const double* innerFirst, const double* outerFirst, std::uint32_t first, std::uint32_t count, double innerEdge,
                   double innerSlope, double outerEdge, double outerSlope) noexcept
{
    if (count < 4)
    {
        bool inside = true;
        for (std::uint32_t j = 0; j < count; ++j)
        {
            const double age = first + j;
            inside &= *(innerFirst - j) <= innerEdge + innerSlope * age && *(outerFirst - j) >= outerEdge + outerSlope * age;
        }
        return inside;
    }
    LaneMask outside {};
    const auto checkFour = [&] (std::uint32_t j) {
        Lanes innerCells, outerCells;
        std::memcpy (&innerCells, innerFirst - j - 3, sizeof (Lanes));
        std::memcpy (&outerCells, outerFirst - j - 3, sizeof (Lanes));
        const double age = first + j;
        const Lanes ages { age + 3.0, age + 2.0, age + 1.0, age };
        outside |= ~((innerCells <= innerEdge + innerSlope * ages) & (outerCells >= outerEdge + outerSlope * ages));
    };
    for (std::uint32_t j = 0; j + 4 < count; j += 4)
        checkFour (j);
    checkFour (count - 4);
    return (outside[0] | outside[1] | outside[2] | outside[3]) == 0;
}
} // namespace

void GrooveFootprint::process (double& inner, double& outer, double& radius) noexcept
{
    radius = std::max (radius, minRadius);
    refillIfRestarting (inner, outer, radius);

    // Local copies: the carved cells could alias the references as far as the compiler knows.
    const double in = inner, out = outer;
    const double delayedInner = innerLine.process (in);
    const double delayedOuter = outerLine.process (out);
    const double delayedRadius = radiusLine.process (radius);

    // Half the cut width in samples along the groove.
    const double m = std::min (maxWidth, std::max (0.0, out - in)) * 0.5 * samplesPerRevolution / (radius * 2.0 * M_PI);
    const auto carved = std::min (static_cast<std::uint32_t> (m), innerLine.getLength() == 0 ? 0u : innerLine.getLength() - 1);
    if (carved != 0)
        carve (in, out, m, carved);

    inner = delayedInner;
    outer = delayedOuter;
    radius = delayedRadius;
}

// The three lines share length and write index: ages past the newest cell's index wrap to
// the end of the line.
void GrooveFootprint::carve (double in, double out, double m, std::uint32_t carved) noexcept
{
    const double centre = (in + out) / 2.0;
    const double reciprocal = 1.0 / m;
    const EdgeCut innerCut { in, centre - in, slopeBound (centre - in, reciprocal) };
    const EdgeCut outerCut { out, centre - out, slopeBound (centre - out, reciprocal) };
    const std::uint32_t newestIndex = innerLine.getWriteIndex() == 0 ? innerLine.getLength() - 1 : innerLine.getWriteIndex() - 1;
    const std::uint32_t unwrapped = std::min (carved, newestIndex);
    const auto inside = [&] (std::uint32_t first, std::uint32_t count) {
        return count == 0
            || insideBounds (&innerLine.atAge (first), &outerLine.atAge (first), first, count, innerCut.edge, innerCut.slope,
                             outerCut.edge, outerCut.slope);
    };
    if (inside (1, unwrapped) && inside (unwrapped + 1, carved - unwrapped))
        return;

    for (std::uint32_t a = 1; a <= carved; ++a)
    {
        cutCell<true> (innerLine.atAge (a), a, innerCut, m);
        cutCell<false> (outerLine.atAge (a), a, outerCut, m);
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
