#include "engine/cutting/GroovePlacement.h"

#include "engine/cutting/DiscModelConstants.h"

#include <algorithm>
#include <cmath>

namespace
{
// Coarse point of side position j; positions before the side's begin round down too.
std::int64_t pointOf (std::int64_t j, double spp) noexcept
{
    return static_cast<std::int64_t> (std::floor (static_cast<double> (j) / spp));
}

// First side position of point k.
std::int64_t firstPositionOf (std::int64_t k, double spp) noexcept
{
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
    points.reserve (maxPoints (fs / discmodel::pointsPerSecond, pitch));
}

std::size_t GroovePlacement::maxPoints (double spp, const GroovePitch& pitch) const noexcept
{
    const double back = std::max<double> (pitch.previousRevolutionRadius.getLength(),
                                          pitch.previousRevolutionWall.getLength() + landMinWindow.getSize());
    return static_cast<std::size_t> (std::ceil ((pitch.spacingMaxWindow.getSize() + back) / spp)) + 6;
}

std::pair<std::int64_t, std::int64_t> GroovePlacement::pointRange (std::int64_t p, double spp,
                                                                    const GroovePitch& pitch) const noexcept
{
    const std::int64_t p0 = p - pitch.spacingMaxWindow.getSize();
    const std::int64_t wall = pitch.previousRevolutionWall.getLength();
    const std::int64_t revolution = pitch.previousRevolutionRadius.getLength();
    const std::int64_t first = std::min ({ pointOf (p0 - revolution, spp) - 1,
                                           pointOf (p0 - wall - landMinWindow.getSize(), spp),
                                           pointOf (p - landMaxWindow.getSize(), spp) });
    return { first, pointOf (p - 1, spp) + 2 };
}

void GroovePlacement::placeAt (GroovePitch& pitch, std::int64_t p, const CoarseSet& side, double spp) noexcept
{
    const auto [firstPoint, lastPoint] = pointRange (p, spp, pitch);
    points.fetch (side, firstPoint, lastPoint);

    const double lateral = pitch.lateralScale, vertical = pitch.verticalScale;
    const auto innerPart = [=] (const CoarsePoint& c) { return lateral * c.lateralMin + vertical * c.verticalMin; };
    const auto outerPart = [=] (const CoarsePoint& c) { return lateral * c.lateralMax - vertical * c.verticalMin; };

    const std::int64_t p0 = p - pitch.spacingMaxWindow.getSize();
    const std::int64_t k0 = pointOf (p0, spp);
    const double b = points[k0].halfWidth;
    pitch.fillHalfWidth (b);

    auto& radii = pitch.previousRevolutionRadius;
    const double spacing = points[pointOf (p0 - radii.getLength(), spp)].radius - points[k0].radius;
    pitch.fillSpacing (b + spacing);

    const std::int64_t wallLength = pitch.previousRevolutionWall.getLength();
    pitch.previousRevolutionWall.clear();
    pitch.lookAheadWallDelay.clear();
    forEachPoint (p0 - wallLength, p0, spp, [&] (std::int64_t k, std::int64_t first, std::int64_t end) {
        const auto& c = points[k];
        const double inner = innerPart (c), outer = outerPart (c);
        for (auto j = first; j < end; ++j)
        {
            pitch.previousRevolutionWall.process (c.halfWidth + inner);
            pitch.lookAheadWallDelay.process ({ inner, outer });
        }
    });

    // Catmull-Rom interpolation of the coarse radii between the points.
    radii.clear();
    const double perSample = 1.0 / spp;
    forEachPoint (p0 - radii.getLength(), p0, spp, [&] (std::int64_t k, std::int64_t first, std::int64_t end) {
        const double e = points[k].radius, f = points[k + 1].radius;
        const double m1 = (f - points[k - 1].radius) / 2.0, m2 = (points[k + 2].radius - e) / 2.0;
        const double c2 = 3.0 * (f - e) - 2.0 * m1 - m2, c3 = 2.0 * (e - f) + m1 + m2;
        for (auto j = first; j < end; ++j)
        {
            const double t = static_cast<double> (j) * perSample - static_cast<double> (k);
            radii.process (e + t * (m1 + t * (c2 + t * c3)));
        }
    });

    landMaxWindow.clear();
    forEachPoint (p - landMaxWindow.getSize(), p, spp, [&] (std::int64_t k, std::int64_t first, std::int64_t end) {
        for (auto j = first; j < end; ++j)
            landMaxWindow.push (outerPart (points[k]));
    });
    landMinWindow.clear();
    forEachPoint (p0 - wallLength - landMinWindow.getSize(), p0 - wallLength, spp,
                  [&] (std::int64_t k, std::int64_t first, std::int64_t end) {
                      for (auto j = first; j < end; ++j)
                          landMinWindow.push (innerPart (points[k]));
                  });

    pitch.grooveRadius = radii.getLength() > 0 ? radii.atAge (0) : points[k0].radius;
    pitch.grooveSpacing = spacing;
}

void GroovePlacement::clearLand() noexcept
{
    landMaxWindow.clear();
    landMinWindow.clear();
}
