/*
 * Checks a layer that draws one or two curves over a logarithmic frequency axis, from accepting
 * the samples to the painted pixels. Curve supplies the samples and hands them to setCurve(),
 * which interpolates one value per pixel column into curveValue and its height into curveY. The
 * layer is split into vertical strips, and the repaint tests check that only strips with a visible
 * change are requested. A second curve can be set deferred, in which case its columns are computed
 * when the first curve is set without deferring.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/RepaintRecorder.h"
#include "ui/displays/PlotLayer.h"

namespace
{
// Samples spaced evenly in log frequency from 10 Hz to 40 kHz, beyond the axis at both ends.
struct Curve
{
    // Needs a count of at least 2, since the spacing divides by count - 1. The value function
    // receives the natural logarithm of the frequency, not the frequency itself.
    explicit Curve (int count = 20, std::function<double (double logX)> value = {})
    {
        for (int i = 0; i < count; ++i)
        {
            const double lx = std::log (10.0) + i * (std::log (40000.0) - std::log (10.0)) / (count - 1);
            x.push_back (std::exp (lx));
            y.push_back (value ? value (lx) : 1.0e-5);
        }
    }

    // Returns whether the layer accepted the curve. With defer set, the samples are stored but the
    // columns are not computed yet.
    bool setOn (PlotLayer& layer, int curveIndex = 0, bool defer = false) const
    {
        return layer.setCurve (x.data(), y.data(), (int) x.size(), curveIndex, defer);
    }

    std::vector<double> x, y;
};

Curve constant (double metres) { return Curve (20, [metres] (double) { return metres; }); }

// The natural logarithm of the frequency at column i. lnXMax belongs to column getWidth(), one
// past the last column drawn.
double columnLogX (const PlotLayer& layer, int i)
{
    return (double) layer.lnXMin + i * ((double) layer.lnXMax - (double) layer.lnXMin) / layer.getWidth();
}

// Stays empty if nothing was recorded, so a caller should check for that before reading its edges.
juce::Rectangle<int> unionOf (const std::vector<juce::Rectangle<int>>& areas)
{
    juce::Rectangle<int> all;
    for (const auto& a : areas)
        all = all.isEmpty() ? a : all.getUnion (a);
    return all;
}
} // namespace

TEST (PlotLayer, TheAxisPutsOneMicrometreAtTheBottomAnd500AtTheTop)
{
    struct Case
    {
        double metres;
        float heightProportion; // of the layer's height, from the top
    };
    // The height is logarithmic: log10(5e-4 / metres) / log10(500) of the layer's height. Zero and
    // negative values have no logarithm and land where 1e-10 m would: 6.699 / 2.699 = 2.482, far
    // below the bottom edge but still finite.
    const Case cases[] = { { 1.0e-6, 1.0f }, { 5.0e-4, 0.0f }, { 0.0, 2.4820468f }, { -1.0e-6, 2.4820468f } };

    for (const int height : { 100, 125, 150 })
        for (const auto& c : cases)
        {
            PlotLayer layer;
            layer.setSize (400, height);
            ASSERT_TRUE (constant (c.metres).setOn (layer));
            for (const float y : layer.curveY[0])
                ASSERT_NEAR (y, c.heightProportion * (float) height, 1.0e-3f) << c.metres;
        }
}

TEST (PlotLayer, TheSplineFollowsCurvesUpToSecondOrderInLogFrequency)
{
    PlotLayer layer;
    layer.setSize (400, 100);
    const auto line = [] (double lx) { return 1.0e-4 + 1.0e-5 * lx; };
    const auto parabola = [] (double lx) { return 1.0e-6 * lx * lx; };

    // A straight line is exact everywhere, also beyond the samples.
    Curve (20, line).setOn (layer);
    for (int i = 0; i < layer.getWidth(); ++i)
        ASSERT_NEAR (layer.curveValue[0][(size_t) i], line (columnLogX (layer, i)), 1.0e-9);

    // A parabola is exact between the inner samples, where the slopes are exact.
    const Curve samples (20, parabola);
    samples.setOn (layer);
    // Samples 1 and 18 are the outermost ones with a neighbour on both sides. The slopes at
    // samples 0 and 19 have to be estimated from one side, so the parabola is not exact in the
    // first and last segments.
    const double innerFrom = std::log (samples.x[1]), innerTo = std::log (samples.x[18]);
    for (int i = 0; i < layer.getWidth(); ++i)
    {
        if (const double lx = columnLogX (layer, i); lx > innerFrom && lx < innerTo)
            ASSERT_NEAR (layer.curveValue[0][(size_t) i], parabola (lx), 1.0e-9);
    }
}

TEST (PlotLayer, ARefusedCurveChangesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    using Spoil = std::function<void (Curve&)>;
    // Each helper returns a function that damages one sample of an otherwise good curve, so a
    // refusal can only come from that sample. The index and value are captured by copy because the
    // function runs after the helper has returned.
    const auto setY = [] (size_t i, double v) { return Spoil ([=] (Curve& c) { c.y[i] = v; }); };
    const auto setX = [] (size_t i, double v) { return Spoil ([=] (Curve& c) { c.x[i] = v; }); };
    struct Case
    {
        const char* name;
        Spoil spoil;
        int count, curveIndex;
    };
    // The count is passed to setCurve() separately from the 20 samples actually held, so the cases
    // with 0 and 1 samples still have valid pointers.
    const Case cases[] = {
        { "one sample", {}, 1, 0 },
        { "no samples", {}, 0, 0 },
        { "curve 2", {}, 20, 2 },
        { "curve -1", {}, 20, -1 },
        { "y of 150000", setY (5, 150000.0), 20, 0 },
        { "y of -100000", setY (5, -100000.0), 20, 1 },
        { "NaN y", setY (5, nan), 20, 0 },
        { "infinite y", setY (5, inf), 20, 1 },
        { "x of 100000", setX (19, 100000.0), 20, 0 },
        { "NaN x", setX (5, nan), 20, 0 },
        { "x repeated", [] (Curve& c) { c.x[5] = c.x[4]; }, 20, 0 },
        { "x falling", setX (5, 1.0), 20, 0 },
        { "x of 0", setX (0, 0.0), 20, 0 },
        { "negative x", setX (0, -5.0), 20, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Curve bad (20, [] (double) { return 2.0e-5; });
        // Cases that are bad only by count or index have an empty function here, and calling that
        // would throw.
        if (c.spoil)
            c.spoil (bad);

        PlotLayer fresh;
        fresh.setSize (400, 100);
        EXPECT_FALSE (fresh.setCurve (bad.x.data(), bad.y.data(), c.count, c.curveIndex, false));
        EXPECT_FALSE (fresh.hasData);
        EXPECT_FALSE (fresh.hasSecondCurve);
        EXPECT_FALSE (fresh.isVisible());

        // The same bad curve also goes to a layer that already shows one. Its values of 2e-5
        // differ from the 1e-5 on show, so even a partly copied curve would be noticed.
        PlotLayer drawn;
        drawn.setSize (400, 100);
        ASSERT_TRUE (constant (1.0e-5).setOn (drawn));
        const auto before = drawn.curveValue;
        EXPECT_FALSE (drawn.setCurve (bad.x.data(), bad.y.data(), c.count, c.curveIndex, false));
        EXPECT_EQ (drawn.curveValue, before);
        EXPECT_FALSE (drawn.hasSecondCurve);
    }
    PlotLayer layer;
    EXPECT_FALSE (layer.setCurve (nullptr, nullptr, 20, 0, false));
}

TEST (PlotLayer, OnlyStripsWhoseCurveMovedAreRepainted)
{
    PlotLayer layer;
    layer.setSize (400, 100);
    Curve curve;
    curve.setOn (layer);
    // Recording starts after the first curve is set, so the repaint for its appearance is not
    // counted.
    auto& repaints = testsupport::recordRepaints (layer);

    curve.setOn (layer);
    EXPECT_TRUE (repaints.areas.empty());

    // One sample bends the spline only in the segments around it, so the strips at both ends keep
    // their values. Strips are 400 / 8 = 50 px wide, which gives the limits 50 and 350 below.
    curve.y[9] = 3.0e-5; // about 1 kHz, in the middle
    curve.setOn (layer);
    const auto changed = unionOf (repaints.areas);
    ASSERT_FALSE (changed.isEmpty());
    EXPECT_GT (changed.getX(), 50);      // not the first strip
    EXPECT_LT (changed.getRight(), 350); // nor the last
    EXPECT_EQ (repaints.wholeRepaints, 0);
}

TEST (PlotLayer, NewEdgeFadesRepaintEveryStripAndTheSameOnesNothing)
{
    PlotLayer layer;
    layer.setSize (400, 100);
    constant (1.0e-5).setOn (layer);
    auto& repaints = testsupport::recordRepaints (layer);

    // Both fades start at 0, so this call changes nothing.
    layer.setEdgeFades (0, 0);
    EXPECT_TRUE (repaints.areas.empty());

    // A negative fade is stored as 0, so the later call with (50, 0) counts as unchanged.
    layer.setEdgeFades (50, -3);
    EXPECT_EQ (layer.fadeIn, 50);
    EXPECT_EQ (layer.fadeOut, 0);
    for (int strip = 0; strip < PlotLayer::stripCount; ++strip)
    {
        const juce::Rectangle<int> columns (strip * 50, 0, 50, 1);
        // A requested area may be wider than its strip, so the test asks for an area that covers
        // the strip rather than one equal to it.
        const auto covered = std::count_if (repaints.areas.begin(), repaints.areas.end(),
                                            [&] (const auto& a) { return a.getX() <= columns.getX() && a.getRight() >= columns.getRight(); });
        EXPECT_GE (covered, 1) << strip;
    }

    repaints.clear();
    layer.setEdgeFades (50, 0);
    EXPECT_TRUE (repaints.areas.empty());
}

TEST (PlotLayer, TheLastStripTakesTheColumnsAWidthNotAMultipleOfEightLeaves)
{
    PlotLayer layer;
    layer.setSize (403, 100);
    constant (1.0e-5).setOn (layer);
    // 403 / 8 gives strips of 50 px, which end at 400, so the last strip has to take the 3 columns
    // left over or they would never be repainted.
    EXPECT_GE (layer.stripRegions[PlotLayer::stripCount - 1].getRight(), 403);
}

TEST (PlotLayer, AStraightRunEntersThePathOnlyAtItsEnds)
{
    PlotLayer layer;
    layer.setSize (400, 100);
    constant (1.0e-5).setOn (layer);
    testsupport::paintInto (400, 100, [&] (juce::Graphics& g) { layer.paint (g); });

    for (const auto& path : layer.strokePaths)
    {
        int points = 0;
        // The iterator visits path elements: one for the start point and one for the line. Two
        // therefore means that no column in between added a point.
        for (juce::Path::Iterator it (path); it.next();)
            ++points;
        EXPECT_EQ (points, 2);
    }
}

TEST (PlotLayer, TwoCurvesFillTheBandBetweenThemOneCurveDownToTheBottom)
{
    const auto fill = juce::Colour (0xff00ff00);
    const auto paintLayer = [fill] (bool twoCurves)
    {
        PlotLayer layer;
        layer.setSize (400, 100);
        layer.fillEnabled = true;
        layer.fillColour = fill;
        // Without the stroke, the pixels checked below can only get their colour from the fill.
        layer.strokeEnabled = false;
        if (twoCurves)
        {
            // EXPECT is used rather than ASSERT because ASSERT macros return without a value,
            // which a lambda that returns an image can't do.
            EXPECT_TRUE (constant (5.0e-6).setOn (layer, 1, true));
            EXPECT_TRUE (layer.curveY[1].empty()); // deferred
        }
        EXPECT_TRUE (constant (1.0e-4).setOn (layer, 0));
        // Holds in both cases: without a second curve, the lower edge of the fill still has one
        // entry per column.
        EXPECT_EQ (layer.curveY[1].size(), 400u);
        return testsupport::paintComponent (layer);
    };

    // 100 um lies at y 26, 5 um at y 74.
    const auto band = paintLayer (true);
    testsupport::expectPixels (band, { { 200, 50, fill }, { 200, 15, juce::Colours::transparentBlack },
                                       { 200, 90, juce::Colours::transparentBlack } });
    const auto area = paintLayer (false);
    testsupport::expectPixels (area, { { 200, 50, fill }, { 200, 15, juce::Colours::transparentBlack },
                                       { 200, 90, fill } });
}

TEST (PlotLayer, TheSecondCurveIsReadWithinItsOwnSamples)
{
    PlotLayer layer;
    layer.setSize (400, 100);
    const auto line = [] (double lx) { return 2.0e-5 * lx; };
    // The curves have 3 and 40 samples, so reading the second with the first one's count would run
    // past its end. A straight line is used because 3 samples already describe it exactly. Setting
    // curve 0 then computes the columns of both.
    Curve (3, line).setOn (layer, 1, true);
    Curve (40).setOn (layer, 0);

    for (int i = 0; i < layer.getWidth(); ++i)
        ASSERT_NEAR (layer.curveValue[1][(size_t) i], line (columnLogX (layer, i)), 1.0e-9);
}

TEST (PlotLayer, TheEdgesFadeTheLine)
{
    PlotLayer layer;
    layer.setSize (400, 100);
    layer.strokeColour = juce::Colours::white;
    // 50 um lies at log10(10) / log10(500) = 0.37 of the height, so a 4 px line drawn a pixel
    // higher covers row 36.
    layer.strokeWidth = 4.0f;
    constant (5.0e-5).setOn (layer); // y 37.5 (drawn a pixel higher)
    layer.setEdgeFades (100, 100);
    const auto image = testsupport::paintComponent (layer);

    // Column 10 is a tenth of the way into the fade, where a linear fade gives an alpha of about
    // 26. Column 390 mirrors it at the other end, and column 200 lies outside both fades.
    EXPECT_LT (image.getPixelAt (10, 36).getAlpha(), 40);
    EXPECT_GT (image.getPixelAt (200, 36).getAlpha(), 240);
    EXPECT_LT (image.getPixelAt (390, 36).getAlpha(), 40);
}
