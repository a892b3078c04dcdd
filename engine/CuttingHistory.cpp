/*
 * Sizes the delay lines and sliding windows around the cutter from the rate and disc speed, then
 * gives them a past, either rebuilt from coarse points or a uniform blank groove. prepare comes
 * first, because the other methods take their positions and loop bounds from the lengths it set.
 * For a seek, the points named by seekPointRange are fetched and passed to placeAt. Two positions
 * run through the seek code: p is the next one to come in, and p0 lies one spacing window earlier,
 * where the groove radius stands.
 */
#include "engine/CuttingHistory.h"

#include <algorithm>
#include <cmath>

namespace
{
// Rounds up so that a window is not shorter than its time span: 1000 / 13 = 76.9 gives 77 samples.
std::uint32_t samplesFor (double samples)
{
    return static_cast<std::uint32_t> (std::ceil (samples));
}

void resizeLine (DelayLine& line, std::uint32_t length)
{
    line.resize (length, 0.0, 0.0, 0.0);
}

void resizeLine (StereoDelayLine& line, std::uint32_t length)
{
    line.resize (length, 0.0, 0.0, 0.0, 0.0);
}

// Coarse point of side position j; positions before the side's begin round down too.
std::int64_t pointOf (std::int64_t j, double samplesPerPoint) noexcept
{
    return static_cast<std::int64_t> (std::floor (static_cast<double> (j) / samplesPerPoint));
}

// Catmull-Rom interpolation of the coarse radii at side position j.
double radiusAt (std::int64_t j, double samplesPerPoint, const CoarsePointWindow& points) noexcept
{
    const double v = static_cast<double> (j) / samplesPerPoint;
    const double kf = std::floor (v);
    const auto k = static_cast<std::int64_t> (kf);
    const double t = v - kf;
    const double e = points[k].radius, f = points[k + 1].radius;
    // The end slopes are central differences, so neighbouring spans join smoothly; the cubic gives
    // e at t = 0 and f at t = 1. Reading points k - 1 to k + 2 is what sets the margins in
    // seekPointRange.
    const double m1 = (f - points[k - 1].radius) / 2.0;
    const double m2 = (points[k + 2].radius - e) / 2.0;
    return e + m1 * t + (3.0 * (f - e) - 2.0 * m1 - m2) * t * t + (2.0 * (e - f) + m1 + m2) * t * t * t;
}
} // namespace

void CuttingHistory::prepare (double fs, double rpm, double revolutionFraction)
{
    const double revolution = 60.0 / rpm;
    lookAheadLength = samplesFor (revolutionFraction * revolution * fs);
    const std::uint32_t f = lookAheadLength;
    const std::uint32_t lookAheadDelay = samplesFor (fs * revolutionFraction * revolution);

    halfWidthMinWindow.setSize (f);
    halfWidthAverage.setSize (f);
    resizeLine (lookAheadFrameDelay, lookAheadDelay);
    resizeLine (lookAheadWallDelay, lookAheadDelay);
    spacingMaxWindow.setSize (f + 1);
    spacingAverage.setSize (f);
    // Holds what the look-ahead leaves of a revolution, so the two together span about one turn.
    resizeLine (previousRevolutionWall, samplesFor (fs * (revolution - revolutionFraction * revolution)));
    resizeLine (previousRevolutionRadius, samplesFor (fs * revolution));
    landMaxWindow.setSize (samplesFor (fs / 13.0));
    landMinWindow.setSize (samplesFor (fs / 13.0));
    resizeLine (lookAheadDryDelay, lookAheadDelay);
}

std::pair<std::int64_t, std::int64_t> CuttingHistory::seekPointRange (std::int64_t p, double spp) const noexcept
{
    const std::int64_t p0 = p - spacingMaxWindow.getSize();
    const std::int64_t wall = previousRevolutionWall.getLength(), radius = previousRevolutionRadius.getLength();
    const std::int64_t land = std::max (landMaxWindow.getSize(), landMinWindow.getSize());
    // The earliest read is one of three: the radii a revolution before p0, with one more point for
    // the interpolation, the older land window, or the newer one. With the lengths of the example
    // in prepare, p = 10000 and spp = 100, these start at points 83, 89 and 99, so first is 83.
    const std::int64_t first = std::min ({ pointOf (p0 - radius, spp) - 1, pointOf (p0 - wall - land, spp),
                                           pointOf (p - land, spp) });
    // The newest position read is p - 1; the two extra points cover the k + 2 of radiusAt.
    const std::int64_t last = pointOf (p - 1, spp) + 2;
    return { first, last };
}

std::size_t CuttingHistory::maxSeekPoints (double spp) const noexcept
{
    const double back = std::max<double> (previousRevolutionRadius.getLength(),
                                          previousRevolutionWall.getLength() + landMinWindow.getSize());
    // The 6 covers the interpolation margins, the rounding at both ends and the inclusive count.
    // The same example gives 16 + 6 = 22, against 19 points in the range 83 to 101.
    return static_cast<std::size_t> (std::ceil ((spacingMaxWindow.getSize() + back) / spp)) + 6;
}

// The loops feed oldest first, so each history ends with its newest value. lookAheadFrameDelay and
// lookAheadDryDelay are not touched here.
void CuttingHistory::placeAt (std::int64_t p, double spp, const CoarsePointWindow& points, double lateralScale,
                              double verticalScale) noexcept
{
    const auto innerPart = [&] (const CoarsePoint& c) { return lateralScale * c.lateralMin + verticalScale * c.verticalMin; };
    const auto outerPart = [&] (const CoarsePoint& c) { return lateralScale * c.lateralMax - verticalScale * c.verticalMin; };
    const auto at = [&] (std::int64_t j) -> const CoarsePoint& { return points[pointOf (j, spp)]; };

    const std::int64_t p0 = p - spacingMaxWindow.getSize();
    const std::int64_t k0 = pointOf (p0, spp);
    const double b = points[k0].halfWidth;
    halfWidthAverage.fill (b);
    halfWidthMinWindow.fill (b);

    const std::int64_t k1 = pointOf (p0 - previousRevolutionRadius.getLength(), spp);
    // Radii shrink as the cut moves inward, so the turn before minus this one gives a positive
    // pitch.
    const double pitch = points[k1].radius - points[k0].radius;
    spacingMaxWindow.fill (b + pitch);
    spacingAverage.fill (b + pitch);

    const std::int64_t wallLength = previousRevolutionWall.getLength();
    previousRevolutionWall.clear();
    lookAheadWallDelay.clear();
    for (std::int64_t j = p0 - wallLength; j < p0; ++j)
    {
        const auto& c = at (j);
        previousRevolutionWall.process (c.halfWidth + lateralScale * c.lateralMin + verticalScale * c.verticalMin);
        lookAheadWallDelay.process ({ innerPart (c), outerPart (c) });
    }

    previousRevolutionRadius.clear();
    for (std::int64_t j = p0 - previousRevolutionRadius.getLength(); j < p0; ++j)
        previousRevolutionRadius.process (radiusAt (j, spp, points));

    landMaxWindow.clear();
    // Runs up to p, not p0: this window is ahead of the groove by the look-ahead.
    for (std::int64_t j = p - landMaxWindow.getSize(); j < p; ++j)
        landMaxWindow.push (outerPart (at (j)));

    landMinWindow.clear();
    // Takes the positions just older than those in previousRevolutionWall, so this window trails
    // landMaxWindow by about one turn.
    for (std::int64_t j = p0 - wallLength - landMinWindow.getSize(); j < p0 - wallLength; ++j)
        landMinWindow.push (innerPart (at (j)));

    grooveRadius = previousRevolutionRadius.getLength() > 0 ? previousRevolutionRadius.atAge (0) : points[k0].radius;
    grooveSpacing = pitch;
}

void CuttingHistory::startBlank (double w, double land, double samplesPerRevolution) noexcept
{
    lookAheadFrameDelay.clear();
    lookAheadDryDelay.clear();
    lookAheadWallDelay.clear();

    // Half-widths are stored negative. The spacing below follows the rule of placeAt, half-width
    // plus pitch: -w / 2 + (land + w) = land + w / 2.
    halfWidthAverage.fill (-w / 2.0);
    halfWidthMinWindow.fill (-w / 2.0);
    previousRevolutionWall.fill (-w / 2.0);
    spacingMaxWindow.fill (land + w / 2.0);
    spacingAverage.fill (land + w / 2.0);

    // One revolution of groove ramping in from land + w outside the first turn.
    const double q = std::max (1.0, std::floor (samplesPerRevolution + 0.5));
    // The ramp ends one step above the grooveRadius of 0 set below: with q = 4 it runs 1, 3/4,
    // 1/2, 1/4 of land + w. The lower bound of 1 on q keeps the division valid.
    previousRevolutionRadius.clear();
    for (std::uint32_t k = 0; k < previousRevolutionRadius.getLength(); ++k)
        previousRevolutionRadius.process ((land + w) * (q - k) / q);

    grooveSpacing = land + w;
    grooveRadius = 0.0;
    landMaxWindow.clear();
    landMinWindow.clear();
}
