/*
 * Checks the fixed backdrop of the frequency plot: grid lines, decade lines and axis labels, in
 * micrometres or mil. Panel repeats the layout arithmetic for a scale and turns a frequency or an
 * excursion into the pixel column or row where its line should be. The grid tests compare single
 * pixels there with three greys, and the label test compares the recorded glyphs with the expected
 * texts.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/DrawnText.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/displays/FrequencyMagnitudeBackground.h"
#include "ui/foundations/Palettes.h"
#include "ui/displays/PlotLayer.h"

namespace
{
// Layout positions are cut to whole pixels rather than rounded; using the wrong one would move an
// expected line by a pixel.
int t (double x) { return (int) x; }

// The background at the product's size for a scale, with its plot geometry.
struct Panel
{
    // At scale 1 this gives left 36, top 12, a plot of 421 by 158 and the bottom row 170.
    explicit Panel (float s, bool imperial = false)
        : scale (s), left (t (36.5 * s)), top (t (12.5 * s)),
          plotW (juce::roundToInt (457 * s) - left), plotH (juce::roundToInt (196 * s) - t (38.5 * s)), bottom (top + plotH)
    {
        background.scale = s;
        background.imperial = imperial;
        background.setSize (juce::roundToInt (457 * s), juce::roundToInt (196 * s));
    }

    int columnOf (double hz) const { return left + t (FrequencyMagnitudeBackground::frequencyPosition (hz) * (float) plotW) - 1; }
    // Rows grow downwards while normalisedY grows upwards, from 0 at 1 um to 1 at 500 um, hence
    // the subtraction from the bottom.
    int rowOf (double metres) const { return bottom - t (PlotLayer::normalisedY (metres) * (float) plotH); }

    FrequencyMagnitudeBackground background;
    float scale;
    // The order matters: members are initialised as declared here, and plotW needs left, bottom
    // needs top and plotH.
    int left, top, plotW, plotH, bottom;
};

const juce::Colour panel { 0xff222222 }, grid { 0xff303030 }, decade { 0xff404040 };
} // namespace

TEST (FrequencyMagnitudeBackground, GridLinesMarkOneMicrometreAtTheBottomAnd500AtTheTop)
{
    for (const float s : testsupport::uiScales)
    {
        SCOPED_TRACE (s);
        Panel metric (s), imperial (s, true);
        const auto image = testsupport::paintComponent (metric.background);
        const auto milImage = testsupport::paintComponent (imperial.background);
        const int x = metric.columnOf (25.0); // between the 20 and 30 Hz lines
        // 1.4 um lies between the lines at 1 and 2 um, so this row shows the bare panel.
        const int clearRow = metric.rowOf (1.4e-6);

        EXPECT_EQ (metric.rowOf (1.0e-6), metric.bottom);
        EXPECT_EQ (metric.rowOf (5.0e-4), metric.top);
        testsupport::expectPixels (image, { { x, metric.bottom, grid }, { x, metric.top, grid }, { x, clearRow, panel },
                                            { x, metric.rowOf (1.0e-5), grid } });
        // In mil the lines lie at 2.54 um steps: none at 1 um.
        testsupport::expectPixels (milImage, { { x, imperial.bottom, panel }, { x, imperial.rowOf (2.54e-6), grid },
                                               { x, imperial.rowOf (2.54e-5), grid } });
    }
}

TEST (FrequencyMagnitudeBackground, DecadeLinesAreBrighterAndTheOuterOnesDashed)
{
    for (const float s : testsupport::uiScales)
    {
        SCOPED_TRACE (s);
        Panel p (s);
        const auto image = testsupport::paintComponent (p.background);
        const int y = p.rowOf (1.4e-6);
        // The dashes are counted from the row below the top line. At scale 1, row 15 falls on a
        // dash and row 19 in a gap.
        const int dashOn = p.top + 1 + t (2.0 * s), dashOff = p.top + 1 + t (6.0 * s);
        testsupport::expectPixels (image, { { p.columnOf (1000.0), y, decade }, { p.columnOf (2000.0), y, grid },
                                            { p.columnOf (100.0), y, decade }, { p.columnOf (20.0), dashOn, decade },
                                            { p.columnOf (20.0), dashOff, panel }, { p.columnOf (20000.0), dashOn, decade } });
    }
}

TEST (FrequencyMagnitudeBackground, TheAxesAreLabelledInHertzAndMicrometresOrMil)
{
    const juce::StringArray frequencies { "20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k" };
    for (const float s : testsupport::uiScales)
        for (const bool imperial : { false, true })
        {
            SCOPED_TRACE (testing::Message() << s << " " << imperial);
            Panel p (s, imperial);
            testsupport::Recording r (p.background.getWidth(), p.background.getHeight());
            p.background.paint (r.g);

            // 20 mil is 508 um, a little above the nominal 500 um, and its label is still
            // expected.
            auto expected = frequencies;
            // 50 mil (1270 um) lies above the plot's 500 um.
            expected.addArray (imperial ? juce::StringArray { "0.1", "0.2", "0.5", "1", "2", "5", "10", "20" }
                                        : juce::StringArray { "1", "2", "5", "10", "20", "50", "100", "200", "500" });
            EXPECT_EQ (testsupport::drawnGlyphs (r.renderer), testsupport::glyphsOf (makeBoldFont (15.0f * s), expected));
        }
}
