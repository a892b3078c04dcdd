/*
 * Paints the panel, axis labels and grid lines behind the frequency plot. paint derives the plot
 * rectangle from the component's size and scale and hands it to three helpers, which place
 * everything through two logarithmic mappings: frequencyPosition across and PlotLayer::normalisedY
 * up. Pixel positions are truncated to whole numbers before half-pixel shifts are applied, so
 * changing the rounding in one helper moves its lines or labels against the others.
 */
#include "ui/displays/FrequencyMagnitudeBackground.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/foundations/Palettes.h"
#include "ui/displays/PlotLayer.h"

namespace
{
// Truncates towards zero, so 12.5 becomes 12 and -37.5 becomes -37.
int t (double x) { return (int) x; }

const juce::Colour labelColour { 0xffd0d0d0 };
const juce::Colour gridColour { 0xff303030 };
const juce::Colour decadeColour { 0xff404040 };

// Pixel offset of a normalised axis position, as every grid line and label places it.
int axisOffset (float position, int length) { return t (t (position * (float) length) - 0.5); }
} // namespace

float FrequencyMagnitudeBackground::frequencyPosition (double hz)
{
    // Equals ln (hz / 15) / ln (2000), so 1000 Hz lands at about 0.553. The frequency must be
    // above zero, and one below 15 Hz gives a negative position.
    return (float) ((std::log (hz) / 2.7080503 - 1.0) / 2.8067803);
}

void drawPlotLabel (juce::Graphics& g, const juce::String& text, int x, int y, int width, int height, float fontHeight,
                    juce::Justification justification, juce::Colour colour)
{
    g.setFont (makeBoldFont (fontHeight));
    g.setColour (colour);
    g.drawText (text, x, y, width, height, justification, true);
}

void FrequencyMagnitudeBackground::paintFrequencyLabels (juce::Graphics& g, int left, int bottom, int plotW) const
{
    const double s = scale;
    // The same font and height that drawPlotLabel sets, so the width measured here matches the
    // text drawn.
    const auto font = makeBoldFont (15.0f * scale);
    for (const int hz : { 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000 })
    {
        const auto text = hz < 1000 ? juce::String (hz) : juce::String (juce::roundToInt (hz / 1000.0)) + "k";
        const int x = left + axisOffset (frequencyPosition (hz), plotW) - t (19.5 * s);
        const int width = t (40.5 * s);
        const auto textWidth = font.getStringWidthFloat (text);
        // The text's left edge after centring, measured from the plot's left edge as axisBadge is.
        // Only the text itself is tested against the badge, not its wider label box.
        const auto textLeft = (float) (x - left) + ((float) width - textWidth) / 2.0f;
        if (axisBadge.intersects ({ textLeft, textLeft + textWidth }))
            continue;
        drawPlotLabel (g, text, x, bottom + t (2.5 * s), width, t (22.5 * s), 15.0f * scale,
                       juce::Justification::centred, labelColour);
    }
}

void FrequencyMagnitudeBackground::setAxisBadge (juce::Range<float> span)
{
    // The legend calls this on every cursor move, and an unchanged span must not cost a redraw of
    // the whole grid.
    if (span == axisBadge)
        return;
    axisBadge = span;
    repaint();
}

void FrequencyMagnitudeBackground::paintLevelGrid (juce::Graphics& g, int left, int bottom, int plotW, int plotH) const
{
    // Metres per grid step. In imperial mode ten steps are 25.4 micrometres, which is 1 mil, so
    // the line for 10 carries the label "1".
    const double unit = imperial ? 2.54e-6 : 1.0e-6;
    g.setColour (gridColour);
    for (const int um : { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 200, 500 })
    {
        // The half pixel puts the line's centre in the middle of a pixel row, so a line one pixel
        // thick fills that row instead of blurring over two.
        const float y = (float) bottom - ((float) t (PlotLayer::normalisedY (um * unit) * (float) plotH) - 0.5f);
        g.drawLine ((float) left + 1.0f, y, (float) (left + plotW) - 2.0f, y, 1.0f);
    }

    // Micrometres, or the same lines in mil (a tenth of the micrometre figure).
    const double s = scale;
    const std::pair<int, const char*> labels[] = { { 1, "0.1" }, { 2, "0.2" }, { 5, "0.5" },  { 10, "1" },  { 20, "2" },
                                                   { 50, "5" },  { 100, "10" }, { 200, "20" }, { 500, "50" } };
    for (const auto& [um, milText] : labels)
    {
        // The box is about 20 pixels high at scale 1 and starts 10 above the line, which centres
        // the text on it.
        const int y = bottom - t (10.5 * s) - axisOffset (PlotLayer::normalisedY (um * unit), plotH);
        drawPlotLabel (g, imperial ? juce::String (milText) : juce::String (um), left - t (36.0 * s), y, t (26.5 * s),
                       t (20.5 * s), 15.0f * scale, juce::Justification::centredRight, labelColour);
    }
}

void FrequencyMagnitudeBackground::paintFrequencyGrid (juce::Graphics& g, int left, int top, int bottom, int plotW) const
{
    std::vector<int> frequencies;
    for (const int decade : { 10, 100, 1000 })
        for (int m = decade == 10 ? 2 : 1; m <= 9; ++m)
            frequencies.push_back (m * decade);
    frequencies.push_back (10000);
    frequencies.push_back (20000);

    const float dash[] = { 4.0f * scale, 4.0f * scale };
    for (const int hz : frequencies)
    {
        const bool edge = hz == 20 || hz == 20000;
        const bool decade = edge || hz == 100 || hz == 1000 || hz == 10000;
        const float x = (float) (left + t (frequencyPosition (hz) * (float) plotW)) - 0.5f;
        const juce::Line<float> line (x, (float) top + 1.0f, x, (float) bottom);
        g.setColour (decade ? decadeColour : gridColour);
        if (edge)
            g.drawDashedLine (line, dash, 2, 1.0f);
        else
            g.drawLine (line, 1.0f);
    }
}

void FrequencyMagnitudeBackground::paint (juce::Graphics& g)
{
    const double s = scale;
    const int left = t (36.5 * s), top = t (12.5 * s);
    // At scale 1 and a height of 300, top is 12, plotH 262 and bottom 274, which leaves 26 pixels
    // below the plot for the frequency labels.
    const int plotW = getWidth() - left, plotH = getHeight() - t (38.5 * s);
    const int bottom = top + plotH, pad = t (2.5 * s);

    // The panel goes first, since the labels and grid are drawn over it.
    g.setColour (MainPalette[9]);
    g.fillRoundedRectangle ((float) (left - pad), (float) (top - pad), (float) std::max (0, plotW + 2 * pad),
                            (float) std::max (0, plotH + 2 * pad), 2.0f * scale);

    paintFrequencyLabels (g, left, bottom, plotW);
    paintLevelGrid (g, left, bottom, plotW, plotH);
    paintFrequencyGrid (g, left, top, bottom, plotW);
}
