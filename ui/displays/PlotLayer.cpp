/*
 * Turns sampled curves into one y position per pixel column and paints them as short path pieces.
 * setCurve checks and stores the samples with their slopes; recalculate then evaluates every
 * column, compares the result with the previous columns strip by strip and requests repaints.
 * paint only reads the computed columns, so they must match the current width. A change to the
 * samples, x range, size or fades therefore has to go through recalculate before it shows.
 */
#include "ui/displays/PlotLayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr double valueLimit = 100000.0;
constexpr int reservedCoordinates = 9852;
} // namespace

PlotLayer::PlotLayer()
{
    for (auto* paths : { &strokePaths, &fillPaths })
        for (auto& path : *paths)
            path.preallocateSpace (reservedCoordinates);

    // Only the x range affects the columns here, since heights come from the fixed axis in
    // normalisedY. Without data the recalculation this triggers returns at once.
    setRange (-12.0f, 12.0f, 15.0f, 30000.0f);
}

float PlotLayer::normalisedY (double metres)
{
    // The logarithm needs a positive value; zero, negative values and NaN get the place that 1e-10
    // would have, well below the bottom edge.
    if (! (metres > 0.0))
        return -1.4820468f;
    // At 1e-6 the logarithm is -6 and the result 0. At 1e-5 it is -5, giving (0.8333 - 1) /
    // -0.4498, about 0.37 of the height.
    return (float) ((std::log10 (metres) / -6.0 - 1.0) / -0.44982833);
}

//==============================================================================
bool PlotLayer::isDrawable (const double* x, const double* y, int count)
{
    if (x == nullptr || y == nullptr || count < 2)
        return false;

    const auto usable = [] (double v) { return std::isfinite (v) && std::abs (v) < valueLimit; };
    // Equal neighbouring x values would give a zero log step, which store and valueAt divide by.
    for (int i = 0; i < count; ++i)
        if (! usable (x[i]) || ! usable (y[i]) || ! (x[i] > 0.0) || (i > 0 && ! (x[i] > x[i - 1])))
            return false;
    return true;
}

// Slopes in the log-frequency domain: one-sided at the ends, centred inside.
void PlotLayer::store (Curve& curve, const double* x, const double* y, int count)
{
    // The logarithms are recomputed only when the x samples differ; new y values on the same grid
    // reuse them.
    if (! std::equal (x, x + count, curve.x.begin(), curve.x.end()))
    {
        curve.x.assign (x, x + count);
        curve.logX.resize ((size_t) count);
        std::transform (x, x + count, curve.logX.begin(), [] (double f) { return std::log (f); });
    }

    curve.y.assign (y, y + count);
    curve.slope.resize ((size_t) count);
    const auto& lx = curve.logX;
    const auto n = (size_t) count;
    curve.slope[0] = (y[1] - y[0]) / (lx[1] - lx[0]);
    for (size_t k = 1; k + 1 < n; ++k)
        curve.slope[k] = (y[k + 1] - y[k - 1]) / (lx[k + 1] - lx[k - 1]);
    curve.slope[n - 1] = (y[n - 1] - y[n - 2]) / (lx[n - 1] - lx[n - 2]);
}

bool PlotLayer::setCurve (const double* x, const double* y, int count, int curveIndex, bool deferRecalculate)
{
    if ((curveIndex != 0 && curveIndex != 1) || ! isDrawable (x, y, count))
        return false;

    auto& curve = curves[(size_t) curveIndex];
    if (curveIndex == 1)
        hasSecondCurve = true;

    // Identical samples are not stored again, but the recalculation below still runs, as an
    // earlier deferred call may have left the columns out of date.
    if (! hasData || ! std::equal (y, y + count, curve.y.begin(), curve.y.end())
        || ! std::equal (x, x + count, curve.x.begin(), curve.x.end()))
    {
        store (curve, x, y, count);
        hasData = true;
        setVisible (true);
    }

    if (! deferRecalculate)
        recalculate();
    return true;
}

void PlotLayer::setEdgeFades (int fadeInPixels, int fadeOutPixels)
{
    fadeInPixels = std::max (0, fadeInPixels);
    fadeOutPixels = std::max (0, fadeOutPixels);
    if (fadeInPixels == fadeIn && fadeOutPixels == fadeOut)
        return;

    fadeIn = fadeInPixels;
    fadeOut = fadeOutPixels;
    // Fades change colours, not positions, so stripMoved would otherwise find nothing to repaint.
    // Without data the flag stays set until the first real recalculation.
    forceFullRepaint = true;
    recalculate();
}

//==============================================================================
// The cubic Hermite polynomial of the segment around logX; left of the samples the
// first segment, right of them the last one extends. segment only moves forward.
double PlotLayer::valueAt (const Curve& curve, double logX, size_t& segment)
{
    const auto n = curve.y.size();
    if (n < 2)
        return 0.0;

    const auto& lx = curve.logX;
    // Callers start segment at 0 and pass rising logX values, which makes a whole sweep linear in
    // samples plus columns. The bound keeps segment + 1 a valid index: with three samples segment
    // stops at 1.
    while (segment + 2 < n && logX >= lx[segment + 1])
        ++segment;

    const size_t k = segment;
    const double t = logX - lx[k], d = lx[k + 1] - lx[k];
    const double y0 = curve.y[k], y1 = curve.y[k + 1], m0 = curve.slope[k], m1 = curve.slope[k + 1];
    const double t2 = t * t / (d * d), t3 = t2 * t;
    // At t = 0 this gives y0 and at t = d it gives y1, so the curve passes through the samples.
    // With y0 = 0, y1 = 4, d = 2 and zero slopes, t = 1 gives 3 - 1 = 2.
    return y0 + m0 * t + (3.0 * (y1 - y0) - (2.0 * m0 + m1) * d) * t2 + (m0 + m1 - 2.0 * (y1 - y0) / d) * t3;
}

void PlotLayer::computeColumns()
{
    const int w = getWidth();
    const float h = (float) getHeight();
    for (size_t c = 0; c < 2; ++c)
    {
        curveY[c].resize ((size_t) w);
        previousCurveY[c].resize ((size_t) w);
        curveValue[c].resize ((size_t) w);
    }

    size_t segments[2] = { 0, 0 };
    const double step = ((double) lnXMax - (double) lnXMin) / (double) w;
    for (int i = 0; i < w; ++i)
    {
        // Equal pixel steps are equal frequency ratios: from 15 to 30000 over 760 columns, column
        // 380 lies at about 671. The last column is one step short of the upper limit.
        const double logX = (double) lnXMin + (double) i * step;
        for (size_t c = 0; c < (size_t) curvesDrawn(); ++c)
        {
            const double v = valueAt (curves[c], logX, segments[c]);
            curveValue[c][(size_t) i] = (float) v;
            curveY[c][(size_t) i] = h - normalisedY (v) * h;
        }
    }
}

//==============================================================================
bool PlotLayer::stripMoved (int from, int to) const
{
    if (forceFullRepaint || (fillEnabled && ! hasSecondCurve))
        return true;

    for (size_t c = 0; c < (size_t) curvesDrawn(); ++c)
        for (int i = from; i < to; ++i)
            if (std::abs (curveY[c][(size_t) i] - previousCurveY[c][(size_t) i]) > 0.05f)
                return true;
    return false;
}

// What the strip draws: the line +- its width, the band between two curves, or the
// filled area from the higher of the old and new line down to the bottom edge.
juce::Rectangle<int> PlotLayer::stripArea (int from, int to) const
{
    const float h = (float) getHeight();
    float top = std::numeric_limits<float>::max(), bottom = std::numeric_limits<float>::lowest();
    for (int i = from; i < to; ++i)
    {
        const auto k = (size_t) i;
        const float y0 = curveY[0][k];
        float lo = y0 - strokeWidth, hi = y0 + strokeWidth;
        if (hasSecondCurve)
        {
            lo = std::min (y0, curveY[1][k]) - strokeWidth;
            hi = std::max (y0, curveY[1][k]) + strokeWidth;
        }
        else if (fillEnabled)
        {
            // Including the old line also clears the part of the fill that a falling curve leaves
            // behind.
            lo = std::min (y0, previousCurveY[0][k]) - strokeWidth;
            hi = h;
        }
        top = std::min (top, lo);
        bottom = std::max (bottom, hi);
    }

    const juce::Rectangle<float> area ((float) from - 1.0f, top - 3.0f, (float) (to - from) + 2.0f, bottom - top + 6.0f);
    return area.getSmallestIntegerContainer();
}

// Eight vertical strips that share their border columns; the last one also takes the
// columns a width that is not a multiple of eight leaves over.
void PlotLayer::repaintMovedStrips()
{
    const int w = getWidth(), stripWidth = w / stripCount;
    for (int k = 0; k < stripCount; ++k)
    {
        const int from = k * stripWidth;
        // The end is exclusive. At a width of 100 the strips are 0 to 13, 12 to 25 and so on, and
        // the last is 84 to 100. Below a width of eight the last strip covers everything.
        const int to = k == stripCount - 1 ? w : std::min ((k + 1) * stripWidth + 1, w);
        if (to <= from)
            continue;

        const auto area = stripArea (from, to);
        auto& stored = stripRegions[(size_t) k];
        if (stripMoved (from, to) && ! (area.isEmpty() && stored.isEmpty()))
        {
            repaint (area);
            // The new area may not cover the place of the old line, so the stored area is
            // repainted too unless it is the same rectangle.
            const bool sameStrip = stored.getX() == area.getX() && stored.getWidth() == area.getWidth()
                                && stored.getY() == area.getY();
            if (! sameStrip || stored.getHeight() != area.getHeight())
                repaint (stored);
        }
        // Stored for unmoved strips as well, one pixel larger above and below, for the next
        // comparison.
        stored = area.withTop (area.getY() - 1).withBottom (area.getBottom() + 1);
    }
}

void PlotLayer::recalculate()
{
    if (! hasData)
        return;

    computeColumns();
    repaintMovedStrips();
    // The old columns must survive until the strips have been compared, so they are replaced only
    // here.
    previousCurveY = curveY;
    forceFullRepaint = false;
}

void PlotLayer::update (bool repaintNow)
{
    const auto w = (size_t) getWidth();
    // Placeholder old positions: with the bottom edge as the old line, a filled strip's area
    // starts at the new line whenever that lies above the edge.
    previousCurveY[0].assign (w, (float) getHeight());
    previousCurveY[1].assign (w, 0.0f);
    recalculate();
    if (repaintNow)
        repaint();
}

//==============================================================================
// A point enters the path only where the line bends: where the second difference
// exceeds the tolerance, or at the ends of the range.
void PlotLayer::buildPath (juce::Path& path, int from, int to, bool strokeMode) const
{
    path.clear();
    if (! hasData || to - from < 2)
        return;

    const auto enters = [from, to] (const std::vector<float>& y, int j)
    {
        if (j == from || j == to - 1)
            return true;
        const auto k = (size_t) j;
        // Heights 10, 12, 14 give a difference of 0 and the middle point is dropped; 10, 12, 15
        // give 1 and it is kept.
        return std::abs ((y[k - 1] - y[k]) - (y[k] - y[k + 1])) > pathTolerance;
    };
    const auto point = [] (const std::vector<float>& y, int j) { return juce::Point<float> ((float) j, y[(size_t) j] - 1.0f); };

    const auto& first = curveY[0];
    path.startNewSubPath (point (first, from));
    for (int j = from + 1; j < to; ++j)
        if (enters (first, j))
            path.lineTo (point (first, j));

    if (strokeMode)
        return;

    if (hasSecondCurve)
    {
        // Running back from right to left makes the two curves enclose the band between them.
        for (int j = to - 1; j >= from; --j)
            if (enters (curveY[1], j))
                path.lineTo (point (curveY[1], j));
    }
    else
    {
        const float bottom = (float) getHeight();
        path.lineTo ((float) (to - 1), bottom);
        path.lineTo ((float) from, bottom);
    }
    path.closeSubPath();
}

juce::ColourGradient PlotLayer::edgeFade (juce::Colour colour) const
{
    const double w = getWidth();
    const auto clear = colour.withAlpha ((juce::uint8) 0);
    juce::ColourGradient gradient (fadeIn > 0 ? clear : colour, 0.0f, 0.0f, fadeOut > 0 ? clear : colour, (float) w, 0.0f, false);
    // Stops are fractions of the width: 40 pixels of 400 put full colour at 0.1. The limits keep a
    // fade wider than the layer within 0 to 1.
    if (fadeIn > 0)
        gradient.addColour (std::min (1.0, fadeIn / w), colour);
    if (fadeOut > 0)
        gradient.addColour (std::max (0.0, (w - fadeOut) / w), colour);
    return gradient;
}

void PlotLayer::paint (juce::Graphics& g)
{
    const int w = getWidth();
    // The column count differs from the width until a curve has been computed for this size.
    if (! isVisible() || w == 0 || curveY[0].size() != (size_t) w)
        return;

    // Fifths of the width, overlapping by a column: pieces outside the clip are skipped.
    const int seg = w / pathPieces;
    // At a width of 100 the fill pieces are 0 to 21, 20 to 41 and so on up to 80 to 100, leaving
    // no gap at the joins. Below a width of five the first four are too short to draw and the last
    // takes all columns.
    const auto pieceEnd = [seg] (int k, int last) { return k == pathPieces - 1 ? last : (k + 1) * seg + 1; };

    if (fillEnabled)
    {
        g.setGradientFill (edgeFade (fillColour));
        for (int k = 0; k < pathPieces; ++k)
        {
            buildPath (fillPaths[(size_t) k], k * seg, pieceEnd (k, w), false);
            g.fillPath (fillPaths[(size_t) k]);
        }
    }

    if (strokeEnabled)
    {
        g.setGradientFill (edgeFade (strokeColour));
        const juce::PathStrokeType stroke (strokeWidth, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
        for (int k = 0; k < pathPieces; ++k)
        {
            buildPath (strokePaths[(size_t) k], k * seg, pieceEnd (k, w - 1), true);
            stroke.createStrokedPath (strokeOutline, strokePaths[(size_t) k]);
            g.fillPath (strokeOutline);
        }
    }
}
