/*
 * Works on the edges of a groove buffer in place, in three steps whose order matters. The wobble
 * comes first so that the statistics measure the uneven groove, and the taper last so that it does
 * not distort them. The wobble and taper live in PointPreparation, which the whole-buffer
 * functions also use, so points read again in separate runs come out the same as in one pass.
 * Distances are in metres and rates in points per second.
 */
#include "product/editor/GroovePreparation.h"

#include <algorithm>
#include <cmath>

namespace
{
// Nearest multiple of q, halves away from zero: with q = 1, -2.6 becomes ceil(-3.1) = -3.
double roundTo (double x, double q)
{
    return x / q >= 0.0 ? q * std::floor (x / q + 0.5) : q * std::ceil (x / q - 0.5);
}

std::int64_t pointCount (const GrooveBuffer::Buffer& buffer)
{
    return juce::jlimit<std::int64_t> (0, (std::int64_t) buffer.points.size(), buffer.count);
}

double knotMean (const std::array<double, 4>& knots) { return (knots[0] + knots[1] + knots[2] + knots[3]) / 4.0; }

void wobble (GroovePoint& g, const std::array<double, 4>& knots, double mean, double unevenness)
{
    // Only the deviation from the mean grows with the edge's radius; the mean itself applies in
    // full. With unevenness 1, a mean of 1 µm and a deviation of 2 µm, an edge at 0.15 m moves 3
    // µm and one at 0.075 m moves 2 µm. A positive shift widens the groove on both sides.
    const double s = GroovePreparation::jitterAt (knots, g.revolution) - mean;
    const double d0 = (s * g.innerEdge / GroovePreparation::referenceRadius + mean) * unevenness;
    const double d1 = (s * g.outerEdge / GroovePreparation::referenceRadius + mean) * unevenness;
    g.innerEdge -= d0;
    g.outerEdge += d1;
}

// Points within e of an end narrow by a smooth step of their distance j from it.
std::int64_t taperPoints (std::int64_t n, double rate)
{
    // Rounds down where edgePoints rounds up, so the statistics leave out at least the points that
    // taper: at a rate of 44150 that is 441 tapered and 442 left out.
    return std::min (n, (std::int64_t) std::floor (GroovePreparation::edgeZoneSeconds * rate));
}

void narrow (GroovePoint& g, std::int64_t j, std::int64_t e)
{
    // The factor is 0 at the end point itself, 0.15625 a quarter of the way in and 0.5 halfway, so
    // both edges meet at their midpoint at j = 0. e must not be zero; taper calls this only for j
    // < e.
    float a = (float) j / (float) e;
    a = (3.0f - 2.0f * a) * a * a;
    const double c = (g.innerEdge + g.outerEdge) / 2.0;
    const double q = (g.innerEdge - g.outerEdge) / 2.0 * a;
    g.innerEdge = c + q;
    g.outerEdge = c - q;
}
} // namespace

std::array<double, 4> GroovePreparation::jitterKnots (std::int32_t seed)
{
    constexpr std::uint64_t mask = (std::uint64_t (1) << 48) - 1;
    // Going through uint32 keeps a negative seed from extending its sign into the upper bits of
    // the 48-bit state.
    std::uint64_t x = (std::uint64_t) (std::uint32_t) seed & mask;
    std::array<double, 4> knots {};
    for (auto& c : knots)
    {
        x = (x * 0x5DEECE66DULL + 11) & mask;
        // The upper 32 bits of the state map to [-1, 1) times the amplitude. Seed 0 gives state
        // 11, hence bits 0 and a first knot of -5e-6.
        const auto bits = (std::uint32_t) (x >> 16);
        c = ((double) bits * std::ldexp (1.0, -32) * 2.0 - 1.0) * jitterAmplitude;
    }
    return knots;
}

double GroovePreparation::jitterAt (const std::array<double, 4>& c, double revolution)
{
    // floor rather than truncation keeps the fraction non-negative: revolution -0.1 gives f = 0.9,
    // which lies between knot 3 and knot 0.
    const double f = revolution - std::floor (revolution);
    const int k = juce::jlimit (0, 3, (int) std::floor (4.0 * f));
    const int next = k == 3 ? 0 : k + 1;
    // Slope per revolution from the two neighbouring knots, which lie half a turn apart, hence the
    // factor 2. i + 3 stands for i - 1 without a negative index.
    const auto tangent = [&c] (int i) { return 2.0 * (c[(size_t) ((i + 1) % 4)] - c[(size_t) ((i + 3) % 4)]); };
    const double tk = tangent (k), tn = tangent (next);
    const double t = std::fmod (f, 0.25);
    const double ck = c[(size_t) k], cn = c[(size_t) next];
    // Cubic Hermite segment over a quarter turn: 48 and 128 are 3 / 0.25² and 2 / 0.25³. It gives
    // ck at t = 0 and reaches cn at t = 0.25, with matching slopes, so the curve stays smooth
    // across knots and from one turn to the next.
    return ck + tk * t + (48.0 * (cn - ck) - 4.0 * (2.0 * tk + tn)) * t * t
           + (16.0 * (tk + tn) + 128.0 * (ck - cn)) * t * t * t;
}

std::int64_t GroovePreparation::edgePoints (double rate)
{
    return (std::int64_t) std::ceil (edgeZoneSeconds * rate);
}

std::int64_t GroovePreparation::pointsPerRevolution (double rate, double rpm)
{
    return (std::int64_t) std::floor (60.0 / rpm * rate + 0.5);
}

void GroovePreparation::applyJitter (GrooveBuffer::Buffer& buffer, double unevenness)
{
    PointPreparation (buffer, unevenness).jitter (buffer.points.data(), pointCount (buffer));
}

void GroovePreparation::computeStatistics (GrooveBuffer::Buffer& buffer)
{
    const auto n = pointCount (buffer);
    const auto rate = buffer.pointRate;
    const auto h = edgePoints (rate);
    const auto period = pointsPerRevolution (rate, buffer.rpm);
    auto& [land, excursion, narrowest, widest, velocity] = buffer.statistics;
    for (auto& tracker : buffer.statistics)
        tracker.reset();

    const auto& g = buffer.points;
    // With no more than 2h points the loop does not run and the trackers stay as reset left them.
    for (auto i = h; i < n - h; ++i)
    {
        const auto& p = g[(size_t) i];
        excursion.add (i, period, roundTo (std::abs (p.centre - (p.innerEdge + p.outerEdge) / 2.0), 1e-7));
        const auto width = roundTo (p.outerEdge - p.innerEdge, 1e-7);
        narrowest.add (i, period, width);
        widest.add (i, period, width);
        // The first point measured has no predecessor inside the measured range, so velocity
        // starts one point later; land likewise starts one full period later.
        if (i > h)
        {
            const auto& q = g[(size_t) i - 1];
            velocity.add (i, period, roundTo (std::max (std::abs (p.innerEdge - q.innerEdge),
                                                        std::abs (p.outerEdge - q.outerEdge)) * rate, 0.001));
        }
        if (i >= h + period)
            land.add (i, period, roundTo (g[(size_t) (i - period)].innerEdge - p.outerEdge, 1e-7));
    }
}

void GroovePreparation::taperEnds (GrooveBuffer::Buffer& buffer)
{
    PointPreparation (buffer, 0.0).taper (buffer.points.data(), 0, pointCount (buffer));
}

// Members initialise in the order the class declares them: mean reads knots and edge reads count,
// so those must stay declared first.
GroovePreparation::PointPreparation::PointPreparation (const GrooveBuffer::Buffer& buffer, double amount)
    : knots (jitterKnots (buffer.seed)), mean (knotMean (knots)), unevenness (amount), count (pointCount (buffer)),
      edge (taperPoints (count, buffer.pointRate))
{
}

void GroovePreparation::PointPreparation::prepare (GroovePoint* points, std::int64_t first, std::int64_t n) const
{
    jitter (points, n);
    taper (points, first, n);
}

void GroovePreparation::PointPreparation::jitter (GroovePoint* points, std::int64_t n) const
{
    // The wobble depends on each point's own revolution, not on its index, so a run needs no
    // offset here.
    if (unevenness != 0.0)
        for (auto* g = points; g != points + n; ++g)
            wobble (*g, knots, mean, unevenness);
}

void GroovePreparation::PointPreparation::taper (GroovePoint* points, std::int64_t first, std::int64_t n) const
{
    // Only points within edge of an end narrow: the run's part near the start, then its
    // part near the end, never one point twice.
    const auto end = first + n;
    // With 1000 points, an edge of 100 and a run of 50 to 949, the loops cover 50 to 99 and 900 to
    // 949. An edge of 0 leaves both loops empty.
    const auto nearStart = std::min (end, edge);
    const auto nearEnd = std::max ({ nearStart, first, count - edge });
    const auto narrowAt = [&] (std::int64_t i)
    {
        // A point near both ends narrows for the nearer first.
        auto& g = points[i - first];
        // In a buffer shorter than two edges both factors can apply and multiply: with 150 points
        // and an edge of 100, point 60 narrows for distances 60 and 89.
        const auto nearer = std::min (i, count - 1 - i), farther = std::max (i, count - 1 - i);
        for (auto j : { nearer, farther })
            if (j < edge)
                narrow (g, j, edge);
    };
    for (auto i = first; i < nearStart; ++i)
        narrowAt (i);
    for (auto i = nearEnd; i < end; ++i)
        narrowAt (i);
}

void GroovePreparation::prepare (GrooveBuffer::Buffer& buffer, double unevenness)
{
    // The flag guards against a second pass, which would add the wobble again and narrow the ends
    // further.
    if (buffer.seedFlag)
        return;
    applyJitter (buffer, unevenness);
    computeStatistics (buffer);
    taperEnds (buffer);
    buffer.seedFlag = true;
}
