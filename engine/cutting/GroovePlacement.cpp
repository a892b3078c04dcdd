/*
 * Rebuilds the state of a cut at a chosen side position from the side's coarse points, so that
 * cutting can go on from there. placeAt fetches the points, fills the look-ahead and land windows
 * and sets the starting radius, but only rewinds the long histories of walls and radii.
 * continueFill then lays those a stretch at a time and has to run before the cut reads its next
 * frames; finishFill lays what remains. The fetched points and the two laid counts are the state
 * shared between these calls, and pitch must be prepared before prepare runs here.
 */
#include "engine/cutting/GroovePlacement.h"

#include "engine/cutting/DiscModelConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
// Coarse point of side position j; positions before the side's begin round down too.
std::int64_t pointOf (std::int64_t j, double spp) noexcept
{
    // With 100 samples per point, position -1 belongs to point -1; a plain cast would put it in
    // point 0.
    return static_cast<std::int64_t> (std::floor (static_cast<double> (j) / spp));
}

// First side position of point k.
std::int64_t firstPositionOf (std::int64_t k, double spp) noexcept
{
    // The product may round to either side of the boundary, so the loops below correct it until it
    // agrees with pointOf. Otherwise a run in forEachPoint could come out empty and its loop would
    // not advance.
    auto j = static_cast<std::int64_t> (std::ceil (static_cast<double> (k) * spp));
    while (pointOf (j - 1, spp) >= k)
        --j;
    while (pointOf (j, spp) < k)
        ++j;
    return j;
}

// Calls visit (k, first, end) for each run [first, end) of the positions begin .. end - 1
// that lie in one coarse point k: one division per point instead of one per position.
template <typename Visit>
void forEachPoint (std::int64_t begin, std::int64_t end, double spp, Visit&& visit)
{
    // With 2.5 samples per point, positions 0 to 7 give the runs [0, 3), [3, 5) and [5, 8). An
    // empty range visits nothing.
    for (std::int64_t j = begin; j < end;)
    {
        const std::int64_t k = pointOf (j, spp);
        const std::int64_t runEnd = std::min (end, firstPositionOf (k + 1, spp));
        visit (k, j, runEnd);
        j = runEnd;
    }
}
} // namespace

void GroovePlacement::prepare (double fs, const GroovePitch& pitch)
{
    const auto landLength = static_cast<std::uint32_t> (std::ceil (fs / 13.0));
    landMaxWindow.setSize (landLength);
    landMinWindow.setSize (landLength);
    filling = false;
    // Comes after the land windows are sized, since maxPoints reads their size as well as the
    // lengths in pitch.
    points.reserve (maxPoints (fs / discmodel::pointsPerSecond, pitch));
}

std::size_t GroovePlacement::maxPoints (double spp, const GroovePitch& pitch) const noexcept
{
    const double back = std::max<double> (pitch.previousRevolutionRadius.getLength(),
                                          pitch.previousRevolutionWall.getLength() + landMinWindow.getSize());
    // The extra 6 cover the partly used points at both ends and the neighbours that the
    // interpolation reads.
    return static_cast<std::size_t> (std::ceil ((pitch.spacingMaxWindow.getSize() + back) / spp)) + 6;
}

std::pair<std::int64_t, std::int64_t> GroovePlacement::pointRange (std::int64_t p, double spp,
                                                                    const GroovePitch& pitch) const noexcept
{
    const std::int64_t p0 = p - pitch.spacingMaxWindow.getSize();
    const std::int64_t wall = pitch.previousRevolutionWall.getLength();
    const std::int64_t revolution = pitch.previousRevolutionRadius.getLength();
    // Radii need one point before their own and two after it for the cubic, hence the -1 here and
    // the +2 below; walls and land read just the point they lie in. For p = 1000 at 100 samples
    // per point the last point is 9 + 2 = 11.
    const std::int64_t first = std::min ({ pointOf (p0 - revolution, spp) - 1,
                                           pointOf (p0 - wall - landMinWindow.getSize(), spp),
                                           pointOf (p - landMaxWindow.getSize(), spp) });
    return { first, pointOf (p - 1, spp) + 2 };
}

void GroovePlacement::placeAt (GroovePitch& pitch, std::int64_t p, const CoarseSet& side, double spp) noexcept
{
    const auto [firstPoint, lastPoint] = pointRange (p, spp, pitch);
    // Everything below reads points, and innerPart, outerPart and radiusAt also use the three
    // values set next, so these lines come first.
    points.fetch (side, firstPoint, lastPoint);
    lateral = pitch.lateralScale;
    vertical = pitch.verticalScale;
    samplesPerPoint = spp;

    // The groove being cut trails the incoming drive by the look-ahead, so its histories end at p0
    // and not at p.
    const std::int64_t p0 = p - pitch.spacingMaxWindow.getSize();
    const std::int64_t k0 = pointOf (p0, spp);
    const double b = points[k0].halfWidth;
    pitch.fillHalfWidth (b);

    auto& radii = pitch.previousRevolutionRadius;
    // The radius lost over the revolution that ends at p0.
    const double spacing = points[pointOf (p0 - radii.getLength(), spp)].radius - points[k0].radius;
    // The cut subtracts the half-width from the averaged window, so b is added here to leave
    // exactly spacing.
    pitch.fillSpacing (b + spacing);

    // The cut reads each history from its write index on, which the laying starts at.
    const std::int64_t wallLength = pitch.previousRevolutionWall.getLength();
    fillEnd = p0;
    filling = true;
    wallsLaid = radiiLaid = 0;
    // A blank groove still being laid would write its own cells over this placement.
    pitch.dropBlankGroove();
    pitch.previousRevolutionWall.rewind();
    radii.rewind();
    // With equal lengths, cell i of the wall delay and of the wall history stand for the same
    // position, and fillTo can lay both together. Otherwise the delay is filled here in one go.
    wallDelayFilled = pitch.lookAheadWallDelay.getLength() != wallLength;
    if (wallDelayFilled)
    {
        // A look-ahead that is not half a revolution keeps only the newest of its values.
        pitch.lookAheadWallDelay.clear();
        forEachPoint (p0 - wallLength, p0, spp, [&] (std::int64_t k, std::int64_t first, std::int64_t end) {
            const StereoFrame walls { innerPart (points[k]), outerPart (points[k]) };
            for (auto j = first; j < end; ++j)
                pitch.lookAheadWallDelay.process (walls);
        });
    }
    else
    {
        pitch.lookAheadWallDelay.rewind();
    }

    // Each land window receives exactly one window of values: its parents are built once.
    landMaxWindow.startDeferred();
    forEachPoint (p - landMaxWindow.getSize(), p, spp, [&] (std::int64_t k, std::int64_t first, std::int64_t end) {
        landMaxWindow.pushDeferred (outerPart (points[k]), static_cast<std::uint32_t> (end - first));
    });
    landMaxWindow.rebuild();
    landMinWindow.startDeferred();
    // The land minimum looks at the inner walls of the turn before, a wall history further back
    // than p0, while the maximum above takes the newest outer walls up to p.
    forEachPoint (p0 - wallLength - landMinWindow.getSize(), p0 - wallLength, spp,
                  [&] (std::int64_t k, std::int64_t first, std::int64_t end) {
                      landMinWindow.pushDeferred (innerPart (points[k]), static_cast<std::uint32_t> (end - first));
                  });
    landMinWindow.rebuild();

    // Starts from the radius of the newest history cell, so that the cut carries on without a
    // jump; with no history the coarse point's own radius serves.
    pitch.grooveRadius = radii.getLength() > 0 ? radiusAt (p0 - 1) : points[k0].radius;
    pitch.grooveSpacing = spacing;
}

// Catmull-Rom interpolation of the coarse radii between the points.
GroovePlacement::RadiusSegment GroovePlacement::radiusSegment (std::int64_t k) const noexcept
{
    // The slope at each end is half the difference of its neighbours, so adjoining segments meet
    // with the same slope. Radii 4, 3, 2, 1 give m1 = m2 = -1 and both higher terms 0: a straight
    // line from 3 to 2.
    const double e = points[k].radius, f = points[k + 1].radius;
    const double m1 = (f - points[k - 1].radius) / 2.0, m2 = (points[k + 2].radius - e) / 2.0;
    return { e, m1, 3.0 * (f - e) - 2.0 * m1 - m2, 2.0 * (e - f) + m1 + m2 };
}

double GroovePlacement::radiusAt (std::int64_t j) const noexcept
{
    const std::int64_t k = pointOf (j, samplesPerPoint);
    return radiusSegment (k).at (static_cast<double> (j) * (1.0 / samplesPerPoint) - static_cast<double> (k));
}

void GroovePlacement::continueFill (GroovePitch& pitch, int n) noexcept
{
    if (! filling)
        return;
    // Ahead of the cut's reading position, and on by a stretch even when the cut stands.
    const auto ahead = [n] (const DelayLine& line, std::uint32_t laid) {
        // With nothing laid, the write index at 0 and n = 64, the end is 64 + 256 = 320; a next
        // call with the index at 64 goes on from 320 to 576. A negative n counts as 0, since the
        // cast would turn it into a huge number.
        const auto reader = std::max (laid, line.getWriteIndex() + static_cast<std::uint32_t> (std::max (n, 0)));
        return std::min (line.getLength(), reader + fillStretch);
    };
    fillTo (pitch, ahead (pitch.previousRevolutionWall, wallsLaid), ahead (pitch.previousRevolutionRadius, radiiLaid));
}

void GroovePlacement::finishFill (GroovePitch& pitch) noexcept
{
    if (filling)
        fillTo (pitch, pitch.previousRevolutionWall.getLength(), pitch.previousRevolutionRadius.getLength());
}

void GroovePlacement::fillTo (GroovePitch& pitch, std::uint32_t wallEnd, std::uint32_t radiusEnd) noexcept
{
    const double spp = samplesPerPoint;
    auto& walls = pitch.previousRevolutionWall;
    // Cell 0 holds the oldest position, one line length before fillEnd, which is the order the cut
    // reads in.
    const std::int64_t wallStart = fillEnd - walls.getLength();
    forEachPoint (wallStart + wallsLaid, wallStart + wallEnd, spp, [&] (std::int64_t k, std::int64_t first, std::int64_t end) {
        const auto& c = points[k];
        const double inner = innerPart (c), outer = outerPart (c);
        const auto cell = static_cast<std::uint32_t> (first - wallStart), count = static_cast<std::uint32_t> (end - first);
        // The same sum of inner wall and half-width that cutVariablePitch stores, so laid and cut
        // cells can follow one another.
        walls.writeCells (cell, count, [v = c.halfWidth + inner] (std::uint32_t) { return v; });
        if (! wallDelayFilled)
            pitch.lookAheadWallDelay.writeCells (cell, count, [v = StereoFrame { inner, outer }] (std::uint32_t) { return v; });
    });
    wallsLaid = std::max (wallsLaid, wallEnd);

    auto& radii = pitch.previousRevolutionRadius;
    const std::int64_t radiusStart = fillEnd - radii.getLength();
    const double perSample = 1.0 / spp;
    forEachPoint (radiusStart + radiiLaid, radiusStart + radiusEnd, spp, [&] (std::int64_t k, std::int64_t first, std::int64_t end) {
        const auto segment = radiusSegment (k);
        radii.writeCells (static_cast<std::uint32_t> (first - radiusStart), static_cast<std::uint32_t> (end - first),
                          [&] (std::uint32_t i) {
                              // The place within the segment comes from the absolute position, not
                              // from a running sum, so the curve does not depend on how the laying
                              // is split between calls.
                              return segment.at (static_cast<double> (first + i) * perSample - static_cast<double> (k));
                          });
    });
    radiiLaid = std::max (radiiLaid, radiusEnd);
    // Lines of length 0 count as laid at once.
    filling = wallsLaid < walls.getLength() || radiiLaid < radii.getLength();
}

void GroovePlacement::clearLand() noexcept
{
    // Ends the laying, so that later calls of continueFill leave pitch's histories alone.
    filling = false;
    landMaxWindow.clear();
    landMinWindow.clear();
}
