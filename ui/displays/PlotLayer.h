#pragma once

#include <array>
#include <vector>

#include "ui/displays/PlotLayerBase.h"

// One or two sampled curves (x in hertz, y in metres) drawn at pixel resolution: a
// cubic spline through the samples in the log-frequency domain gives each column's
// value, a fixed log axis from 1 um (bottom) to 500 um (top) its height. The layer
// draws a line and optionally a filled area (under the curve, or between two curves),
// fades both at the edges, and repaints only the strips whose curve moved.
class PlotLayer : public PlotLayerBase
{
public:
    PlotLayer();

    // Sets curve 0 or 1 from count samples. Refused (false, nothing changed) unless count
    // >= 2, every value is finite and below 100000 in size, and x is positive and
    // strictly rising. With deferRecalculate the per-pixel data waits for the next call.
    bool setCurve (const double* x, const double* y, int count, int curveIndex, bool deferRecalculate);
    // Fade widths in pixels at the left and right edge; new values repaint every strip.
    void setEdgeFades (int fadeInPixels, int fadeOutPixels);

    void recalculate() override;
    // Recomputes with every column counted as moved, so the whole curve is repainted.
    void update (bool repaintNow) override;
    void paint (juce::Graphics& g) override;
    void resized() override { recalculate(); }

    // The plot's vertical axis, 0 at 1 um and 1 at 500 um; values <= 0 lie far below 0.
    static float normalisedY (double metres);

    static constexpr int pathPieces = 5, stripCount = 8;

    std::array<juce::Path, pathPieces> strokePaths, fillPaths;
    std::array<std::vector<float>, 2> curveY, previousCurveY; // pixel y per column
    std::array<std::vector<float>, 2> curveValue;              // interpolated value per column
    bool hasData = false, hasSecondCurve = false;
    int fadeIn = 0, fadeOut = 0;
    bool fillEnabled = false;
    juce::Colour fillColour { 0xff008000 };
    bool strokeEnabled = true;
    juce::Colour strokeColour { 0xffff0000 };
    float strokeWidth = 2.0f;
    std::array<juce::Rectangle<int>, stripCount> stripRegions; // last repainted area of each strip

private:
    struct Curve
    {
        std::vector<double> x, logX, y, slope;
    };

    static constexpr float pathTolerance = 0.0001f;

    std::array<Curve, 2> curves;
    bool forceFullRepaint = false;
    juce::Path strokeOutline;

    static bool isDrawable (const double* x, const double* y, int count);
    static void store (Curve& curve, const double* x, const double* y, int count);
    static double valueAt (const Curve& curve, double logX, size_t& segment);
    int curvesDrawn() const { return hasSecondCurve ? 2 : 1; }
    void computeColumns();
    bool stripMoved (int from, int to) const;
    juce::Rectangle<int> stripArea (int from, int to) const;
    void repaintMovedStrips();
    void buildPath (juce::Path& path, int from, int to, bool strokeMode) const;
    juce::ColourGradient edgeFade (juce::Colour colour) const;
};
