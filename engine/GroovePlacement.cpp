/*
 * Rebuilds the running histories of a GroovePitch for a jump to side position p, from the side's
 * stored coarse points. prepare sizes the land windows and the point buffer; placeAt then fetches
 * one range of points and refills each history from it, oldest entry first. The pitch's own
 * histories end at p0, which lies the length of the spacing window before p, while the land
 * maximum runs up to p itself.
 */
#include "engine/GroovePlacement.h"

#include "engine/DiscModelConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
// Coarse point of side position j; positions before the side's begin round down too.
std::int64_t pointOf (std::int64_t j, double spp) noexcept
{
    // The floor matters below zero: at 100 samples per point, position -1 belongs to point -1,
    // where a bare cast would give 0.
    return static_cast<std::int64_t> (std::floor (static_cast<double> (j) / spp));
}

// Catmull-Rom interpolation of the coarse radii at side position j.
double radiusAt (std::int64_t j, double spp, const CoarsePointWindow& points) noexcept
{
    const double v = static_cast<double> (j) / spp;
    const double kf = std::floor (v);
    const auto k = static_cast<std::int64_t> (kf);
    const double t = v - kf;
    // Reads points k - 1 to k + 2, so the fetched range needs a margin on both sides. The curve
    // passes through e at t = 0 and nears f at t = 1; radii 3, 3, 2, 2 give 2.5 halfway.
    const double e = points[k].radius, f = points[k + 1].radius;
    const double m1 = (f - points[k - 1].radius) / 2.0;
    const double m2 = (points[k + 2].radius - e) / 2.0;
    return e + m1 * t + (3.0 * (f - e) - 2.0 * m1 - m2) * t * t + (2.0 * (e - f) + m1 + m2) * t * t * t;
}
} // namespace

void GroovePlacement::prepare (double fs, const GroovePitch& pitch)
{
    const auto landLength = static_cast<std::uint32_t> (std::ceil (fs / 13.0));
    landMaxWindow.setSize (landLength);
    landMinWindow.setSize (landLength);
    // Comes after the window sizes are set, because maxPoints reads one of them.
    points.reserve (maxPoints (fs / discmodel::pointsPerSecond, pitch));
}

std::size_t GroovePlacement::maxPoints (double spp, const GroovePitch& pitch) const noexcept
{
    const double back = std::max<double> (pitch.previousRevolutionRadius.getLength(),
                                          pitch.previousRevolutionWall.getLength() + landMinWindow.getSize());
    // Inclusive ends, one point before and two after can add four to the rounded-up quotient; six
    // covers that.
    return static_cast<std::size_t> (std::ceil ((pitch.spacingMaxWindow.getSize() + back) / spp)) + 6;
}

std::pair<std::int64_t, std::int64_t> GroovePlacement::pointRange (std::int64_t p, double spp,
                                                                    const GroovePitch& pitch) const noexcept
{
    const std::int64_t p0 = p - pitch.spacingMaxWindow.getSize();
    const std::int64_t wall = pitch.previousRevolutionWall.getLength();
    const std::int64_t revolution = pitch.previousRevolutionRadius.getLength();
    // The earliest point any of the histories needs; the radius history takes one more for the
    // interpolation.
    const std::int64_t first = std::min ({ pointOf (p0 - revolution, spp) - 1,
                                           pointOf (p0 - wall - landMinWindow.getSize(), spp),
                                           pointOf (p - landMaxWindow.getSize(), spp) });
    return { first, pointOf (p - 1, spp) + 2 };
}

void GroovePlacement::placeAt (GroovePitch& pitch, std::int64_t p, const CoarseSet& side, double spp) noexcept
{
    const auto [first, last] = pointRange (p, spp, pitch);
    points.fetch (side, first, last);

    const double lateral = pitch.lateralScale, vertical = pitch.verticalScale;
    // With both scales 1, lateralMin -3, lateralMax 4 and verticalMin -2 give an inner part of -5
    // and an outer part of 6, so a lower verticalMin moves the two apart.
    const auto innerPart = [=] (const CoarsePoint& c) { return lateral * c.lateralMin + vertical * c.verticalMin; };
    const auto outerPart = [=] (const CoarsePoint& c) { return lateral * c.lateralMax - vertical * c.verticalMin; };
    const auto at = [&] (std::int64_t j) -> const CoarsePoint& { return points[pointOf (j, spp)]; };

    const std::int64_t p0 = p - pitch.spacingMaxWindow.getSize();
    const std::int64_t k0 = pointOf (p0, spp);
    const double b = points[k0].halfWidth;
    pitch.fillHalfWidth (b);

    auto& radii = pitch.previousRevolutionRadius;
    // Radius one history length earlier less the radius at p0: 100.1 and 100.0 give 0.1.
    const double spacing = points[pointOf (p0 - radii.getLength(), spp)].radius - points[k0].radius;
    pitch.fillSpacing (b + spacing);

    const std::int64_t wallLength = pitch.previousRevolutionWall.getLength();
    pitch.previousRevolutionWall.clear();
    pitch.lookAheadWallDelay.clear();
    for (std::int64_t j = p0 - wallLength; j < p0; ++j)
    {
        const auto& c = at (j);
        pitch.previousRevolutionWall.process (c.halfWidth + innerPart (c));
        pitch.lookAheadWallDelay.process ({ innerPart (c), outerPart (c) });
    }

    radii.clear();
    for (std::int64_t j = p0 - radii.getLength(); j < p0; ++j)
        radii.process (radiusAt (j, spp, points));

    landMaxWindow.clear();
    for (std::int64_t j = p - landMaxWindow.getSize(); j < p; ++j)
        landMaxWindow.push (outerPart (at (j)));
    landMinWindow.clear();
    // This stretch ends where the wall history begins, so the two join without gap or overlap.
    for (std::int64_t j = p0 - wallLength - landMinWindow.getSize(); j < p0 - wallLength; ++j)
        landMinWindow.push (innerPart (at (j)));

    // A history of length zero has no entry to read, so the coarse radius at p0 takes its place.
    pitch.grooveRadius = radii.getLength() > 0 ? radii.atAge (0) : points[k0].radius;
    pitch.grooveSpacing = spacing;
}

void GroovePlacement::clearLand() noexcept
{
    landMaxWindow.clear();
    landMinWindow.clear();
}
