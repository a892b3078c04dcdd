/*
 * Checks the display that stacks curve layers over the plot backdrop. Setting size and scale lays
 * out the backdrop, the plot area and the layers inside it; setCurve then hands a curve to one
 * layer, which becomes visible with it. The tests compare bounds and styles with worked values for
 * three scales, and look at one pixel of the filled band to see that curves reach the screen.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "ui/displays/FrequencyMagnitudeDisplay.h"
#include "ui/foundations/Palettes.h"

namespace
{
// Flat curves over the display's frequencies.
struct Flat
{
    explicit Flat (double metres) : y (x.size(), metres) {}
    bool setOn (FrequencyMagnitudeDisplay& d, int layer, int curve, bool defer = false) const
    {
        return d.setCurve (layer, x.data(), y.data(), (int) x.size(), curve, defer);
    }
    // Must stay declared before y, whose constructor takes its length from x.
    std::vector<double> x { 10.0, 100.0, 1000.0, 10000.0, 40000.0 };
    std::vector<double> y;
};
} // namespace

TEST (FrequencyMagnitudeDisplay, LayoutLinesAndFadesFollowTheScale)
{
    struct Case
    {
        float scale;
        int w, h;
        juce::Rectangle<int> plot;
        int fade;
    };
    // The fade is 50 pixels times the scale: 62.5 at 1.25 becomes 63. At scale 1 the plot's 159
    // rows from 12 on end with row 170, the bottom grid line of the backdrop.
    const Case cases[] = {
        { 1.0f, 457, 196, { 36, 12, 421, 159 }, 50 },
        { 1.25f, 571, 245, { 45, 15, 526, 199 }, 63 },
        { 1.5f, 686, 294, { 54, 18, 632, 238 }, 75 },
    };
    for (const auto& c : cases)
    {
        FrequencyMagnitudeDisplay display;
        display.setSize (c.w, c.h);
        // The scale comes after the size here, so a new scale has to lay out the children without
        // waiting for a resize.
        display.setScale (c.scale);

        EXPECT_EQ (display.background.getBounds(), juce::Rectangle<int> (0, 0, c.w, c.h));
        EXPECT_EQ (display.background.scale, c.scale);
        EXPECT_EQ (display.plot.getBounds(), c.plot);
        for (int i = 0; i < FrequencyMagnitudeDisplay::layerCount; ++i)
        {
            const auto& layer = display.getLayer (i);
            // The layers are placed in the plot's own coordinates, so they start at its origin and
            // fill it.
            EXPECT_EQ (layer.getBounds(), c.plot.withZeroOrigin());
            EXPECT_TRUE (layer.strokeEnabled);
            EXPECT_FLOAT_EQ (layer.strokeWidth, 1.5f * c.scale);
            EXPECT_EQ (layer.fadeIn, c.fade);
            EXPECT_EQ (layer.fadeOut, c.fade);
        }
    }
}

TEST (FrequencyMagnitudeDisplay, TheMiddleLayerFillsItsBandInAQuarterOfItsLineColour)
{
    FrequencyMagnitudeDisplay display;
    display.setSize (457, 196);
    const juce::Colour lines[] = { MainPalette[6], MainPalette[26], MainPalette[17] };
    for (int i = 0; i < FrequencyMagnitudeDisplay::layerCount; ++i)
    {
        const auto& layer = display.getLayer (i);
        EXPECT_EQ (layer.strokeColour, lines[i]);
        // An alpha of 0x40 is 64 of 255, about a quarter. All layers have such a fill colour, but
        // only the middle one uses it.
        EXPECT_EQ (layer.fillColour, lines[i].withAlpha ((juce::uint8) 0x40));
        EXPECT_EQ (layer.fillEnabled, i == 1);
        EXPECT_FALSE (layer.isVisible()); // until its first curve
    }
    EXPECT_FALSE (display.isOpaque()); // it leaves the space around its panel to the backdrop
}

TEST (FrequencyMagnitudeDisplay, CurvesGoToTheirLayersAndBadOnesAreRefused)
{
    FrequencyMagnitudeDisplay display;
    display.setSize (457, 196);
    const auto empty = testsupport::paintComponent (display);

    // The middle layer takes two curves: curve 1 at 5 um is sent deferred, then curve 0 at 100 um
    // completes the band.
    EXPECT_TRUE (Flat (5.0e-6).setOn (display, 1, 1, true));
    EXPECT_TRUE (Flat (1.0e-4).setOn (display, 1, 0));
    EXPECT_TRUE (Flat (2.0e-5).setOn (display, 0, 0));
    // Layers run from 0 to 2. The third refusal has a valid layer but an absurd value, and must
    // leave that layer hidden.
    EXPECT_FALSE (Flat (2.0e-5).setOn (display, 3, 0));
    EXPECT_FALSE (Flat (2.0e-5).setOn (display, -1, 0));
    EXPECT_FALSE (Flat (150000.0).setOn (display, 2, 0));
    EXPECT_TRUE (display.getLayer (1).isVisible());
    EXPECT_FALSE (display.getLayer (2).isVisible());

    // Inside the band between 5 and 100 um, away from grid and lines, the fill shows.
    const auto image = testsupport::paintComponent (display);
    // The same point is read from both images: bare panel before the curves, panel under a quarter
    // of the line colour after them.
    const int x = 36 + (int) (FrequencyMagnitudeBackground::frequencyPosition (1500.0) * 421.0f);
    const int y = 12 + 159 - (int) (PlotLayer::normalisedY (3.5e-5) * 159.0f);
    const auto filled = MainPalette[9].overlaidWith (MainPalette[26].withAlpha ((juce::uint8) 0x40));
    testsupport::expectPixels (empty, { { x, y, MainPalette[9] } });
    testsupport::expectPixels (image, { { x, y, filled } });
}
