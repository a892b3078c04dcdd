#include "product/processor/CoarsePlacementComputation.h"

#include <algorithm>
#include <cmath>

#include "engine/dsp/MinMaxPyramid.h"
#include "engine/dsp/MovingAverage.h"

namespace
{
// Shared values of one computation: n points, P points per revolution, d look-ahead points.
struct Walk
{
    const CoarsePlacementSettings& s;
    const AudioSlots& input;
    std::vector<CoarsePoint>& points;
    int n, P, d;
    double h0; // half width of the nominal groove (negative)
};

void resetTrackers (CoarsePlacementModel& model)
{
    for (auto* tracker : { &model.land, &model.excursion, &model.narrowestWidth, &model.widestWidth, &model.velocity })
        tracker->reset();
}

void resetStatistics (CoarsePlacementModel& model)
{
    resetTrackers (model);
    model.segmentStates.fill (CoarsePlacementModel::unplayed);
    model.lastRadius = 0.0;
}

// Excursions and velocity of every point up to the look-ahead beyond the end: a played
// point's own statistics, zero inside a marker gap, else the mean of the played points.
void computeExcursions (const Walk& w)
{
    const auto mean = w.input.meanRecord();
    const double gL = w.s.lateralGain * w.s.excursionScale;
    const double gV = w.s.lateralGain * w.s.verticalGain * w.s.excursionScale;
    for (int i = 0; i < w.n + w.d; ++i)
    {
        auto& pt = w.points[(std::size_t) i];
        pt = {};
        if (i >= w.n || (! w.input.isFilled (i) && w.input.isInMarkerGap (i)))
            continue;
        auto field = [&] (int f) { return w.input.isFilled (i) ? (double) w.input.record (i)[f] : mean[(std::size_t) f]; };
        pt.lateralMin = gL * field (AudioSlotRecord::minMid);
        pt.lateralMax = gL * field (AudioSlotRecord::maxMid);
        pt.verticalMin = gV * field (AudioSlotRecord::minSide);
        pt.verticalMax = gV * field (AudioSlotRecord::maxSide);
        pt.velocity = gV * field (AudioSlotRecord::riseSide) + gL * field (AudioSlotRecord::riseMid);
    }
}

void walkFixedPitch (const Walk& w)
{
    // Second-order low-pass with unit gain at DC, started settled at the fixed pitch.
    const double p = w.s.fixedPitch;
    double x1 = p, x2 = p, y1 = p, y2 = p;
    double r = w.s.outerRadius;
    for (int i = 0; i < w.n; ++i)
    {
        auto& pt = w.points[(std::size_t) i];
        pt.radius = r;
        pt.halfWidth = w.h0;
        const double x = w.input.isInMarkerGap (i) ? w.s.markerGapPitch : p;
        const double y = 1.3363572758385978 * y1 - 0.4464626921716896 * y2 + 0.027526354083272923 * x
                         + 0.055052708166545845 * x1 + 0.027526354083272923 * x2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        r -= y / w.P;
    }
}

// A groove raised by vertical modulation within the coming half revolution is cut
// wider; the widths are then smoothed over the look-ahead.
void computeHalfWidths (const Walk& w, MinMaxPyramid& window, MovingAverage& mean)
{
    window.setSize ((std::uint32_t) w.d + 1);
    for (int i = 0; i < w.n + w.d; ++i)
    {
        auto& pt = w.points[(std::size_t) i];
        window.push (pt.verticalMax);
        pt.halfWidth = std::min (w.h0, -w.s.minimumWidth / 2.0 - window.root() * w.s.verticalWeight);
    }

    mean.setSize ((std::uint32_t) w.d);
    mean.fill (w.h0);
    for (int k = 0; k < w.n + w.d; ++k)
    {
        mean.add (w.points[(std::size_t) k].halfWidth);
        if (k >= w.d)
            w.points[(std::size_t) (k - w.d)].halfWidth = mean.average();
    }
}

// Spacing needed between the groove half a revolution ahead and the turn one revolution
// before it: both turns' lateral swings, the depth added by downward vertical
// excursions, half the previous turn's width and the land.
double requiredSpacing (const Walk& w, int a)
{
    const auto& s = w.s;
    if (a >= 0 && a < w.n && w.input.isInMarkerGap (a))
        return s.markerGapPitch + w.h0;

    double lMax = 0.0, vMin = 0.0;
    if (a >= 0 && a < w.n)
    {
        lMax = w.points[(std::size_t) a].lateralMax;
        vMin = w.points[(std::size_t) a].verticalMin;
    }
    const int b = a - w.P;
    double hb = w.h0, lMinB = 0.0, vMinB = 0.0;
    if (b >= 0 && b < w.n)
    {
        const auto& pb = w.points[(std::size_t) b];
        hb = pb.halfWidth;
        lMinB = pb.lateralMin;
        vMinB = pb.verticalMin;
    }
    else if (b >= w.n)
    {
        hb = w.points[(std::size_t) w.n - 1].halfWidth;
    }
    return s.lateralWeight * lMax - s.verticalWeight * vMin - (hb + s.verticalWeight * vMinB + s.lateralWeight * lMinB)
           + s.land;
}

void walkVariablePitch (const Walk& w, MinMaxPyramid& window, MovingAverage& mean)
{
    const auto& s = w.s;
    const double c0 = s.land - w.h0;
    window.fill (c0);
    mean.fill (c0);
    const double perRevolution = exactPointsPerRevolution (s.rpm);
    double floorRadius = s.outerRadius;
    for (int i = 0; i < w.n; ++i)
    {
        window.push (requiredSpacing (w, i + w.d));
        mean.add (window.root());
        const double spacing = mean.average();

        // Before the first revolution the previous turn is extrapolated outward.
        const int q = i - w.P;
        const double previous = q >= 0 ? w.points[(std::size_t) q].radius
                                       : s.outerRadius + (s.grooveWidth + s.land) * (-q / perRevolution);
        auto& pt = w.points[(std::size_t) i];
        pt.radius = std::min (floorRadius, previous - (spacing - pt.halfWidth));
        floorRadius = pt.radius; // the groove never moves outward
    }
}

double quantise (double v, double step)
{
    return std::round (v / step) * step;
}

void collectStatistics (const Walk& w, CoarsePlacementModel& model)
{
    constexpr double lengthStep = 1e-7, velocityStep = 0.001;
    resetTrackers (model);

    for (int i = 0; i < w.n; ++i)
    {
        const auto& pt = w.points[(std::size_t) i];
        if (i >= w.P)
        {
            // From the inner edge of the previous turn to the outer edge of this one.
            const auto& prev = w.points[(std::size_t) (i - w.P)];
            const double land = (prev.radius + prev.halfWidth + prev.lateralMin + prev.verticalMin)
                                - (pt.radius + pt.lateralMax - pt.verticalMin - pt.halfWidth);
            model.land.add (i, w.P, quantise (land, lengthStep));
        }
        model.narrowestWidth.add (i, w.P, quantise (-2.0 * (pt.halfWidth + pt.verticalMax), lengthStep));
        model.widestWidth.add (i, w.P, quantise (-2.0 * (pt.verticalMin + pt.halfWidth), lengthStep));
        model.excursion.add (i, w.P, quantise (std::max (std::abs (pt.lateralMin), std::abs (pt.lateralMax)), lengthStep));
        model.velocity.add (i, w.P, quantise (pt.velocity, velocityStep));
    }
}

// A segment without points (a side shorter than the segments) counts as played now.
int segmentState (int unplayed, int playedNow, int playedBefore)
{
    if (playedNow >= unplayed && playedNow >= playedBefore)
        return CoarsePlacementModel::playedNow;
    if (playedBefore >= unplayed && playedBefore >= playedNow)
        return CoarsePlacementModel::playedBefore;
    return CoarsePlacementModel::unplayed;
}

void collectSegments (const Walk& w, CoarsePlacementModel& model)
{
    const auto n = (std::int64_t) w.n;
    for (int s = 0; s < CoarsePlacementModel::numSegments; ++s)
    {
        const auto from = (int) (n * s / CoarsePlacementModel::numSegments);
        const auto to = (int) (n * (s + 1) / CoarsePlacementModel::numSegments);
        int unplayed = 0, now = 0, before = 0;
        for (int i = from; i < to; ++i)
        {
            if (! w.input.isFilled (i))
                ++unplayed;
            else if (w.input.isTouched (i))
                ++now;
            else
                ++before;
        }
        model.segmentStates[(std::size_t) s] = segmentState (unplayed, now, before);
    }
}
} // namespace

void computeCoarsePlacement (const CoarsePlacementSettings& s, CoarsePlacementModel& model, const AudioSlots& input)
{
    const int n = input.pointCount();
    const int P = pointsPerRevolution (s.rpm);
    model.points.resize ((std::size_t) (n + P));
    model.outerRadius = s.outerRadius;
    model.innerRadius = s.innerRadius;
    model.rpm = s.rpm;
    if (n == 0 || ! s.parametersSet)
    {
        // Nothing to place: readers fall back to their extrapolated groove.
        model.count = 0;
        resetStatistics (model);
        return;
    }
    model.count = n;

    const int d = lookAheadPoints (P, s.lookAheadFraction);
    const Walk w { s, input, model.points, n, P, d, -s.grooveWidth / 2.0 };

    computeExcursions (w);
    if (s.fixedPitch != 0.0)
    {
        walkFixedPitch (w);
    }
    else
    {
        MinMaxPyramid window;
        MovingAverage mean;
        computeHalfWidths (w, window, mean);
        walkVariablePitch (w, window, mean);
    }
    model.lastRadius = model.points[(std::size_t) n - 1].radius;
    collectStatistics (w, model);
    collectSegments (w, model);
}
