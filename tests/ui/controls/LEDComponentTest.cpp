/*
 * Checks a lamp that is drawn from a strip of six square cells, one above the other: the unlit
 * cell first, then one lit cell for each colour. The expected pixels are computed from the same
 * strip the lamp uses, by laying the lit cell over the unlit one at the lamp's level. The tests
 * therefore hold the choice of cell, the blending and the extent of the drawing, not the artwork
 * itself.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "ui/controls/LEDComponent.h"

namespace
{
juce::Image paintLamp (float scale, float level, int colourIndex, bool visible = true)
{
    LEDComponent lamp;
    lamp.setScale (scale);
    lamp.level = level;
    lamp.colourIndex = colourIndex;
    lamp.setSize (40, 40);
    lamp.setVisible (visible);
    return testsupport::paintComponent (lamp);
}

// The unlit cell with the lit cell of the given strip row over it at level, at (x, y)
// of a cell.
juce::Colour expectedPixel (const juce::Image& strip, int cell, int row, float level, int x, int y)
{
    // Row 0 is the unlit cell, so (x, y) needs no offset there. For a lit row the source lies row
    // cells further down: with 26 pixel cells, row 3 and y 13 read the strip at 3 * 26 + 13 = 91.
    const auto unlit = strip.getPixelAt (x, y);
    if (row == 0)
        return unlit;
    return unlit.overlaidWith (strip.getPixelAt (x, row * cell + y).withMultipliedAlpha (level));
}
} // namespace

TEST (LEDComponent, TheStripAndCellFollowTheScale)
{
    struct Case { float scale; int cell; };
    // 26 * 1.25 is 32.5 and gives 32 pixel cells. 1.1 and 2.0 have no strip: the cell size is 0
    // and the image is empty.
    const Case cases[] = { { 1.0f, 26 }, { 1.25f, 32 }, { 1.5f, 39 }, { 1.1f, 0 }, { 2.0f, 0 } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (LEDComponent::getCellSize (c.scale), c.cell);
        const auto strip = LEDComponent::getStrip (c.scale);
        EXPECT_EQ (strip.getWidth(), c.cell) << c.scale;
        EXPECT_EQ (strip.getHeight(), 6 * c.cell) << c.scale;
    }

    // The cells differ: each colour is its own row.
    const auto strip = LEDComponent::getStrip (1.0f);
    for (int a = 0; a < 6; ++a)
        for (int b = a + 1; b < 6; ++b)
            EXPECT_NE (strip.getPixelAt (13, a * 26 + 13), strip.getPixelAt (13, b * 26 + 13)) << a << " " << b;
}

TEST (LEDComponent, DrawsTheUnlitCellAndTheLitRowOfItsColourAtItsLevel)
{
    struct Case { float level; int colourIndex; int row; };
    // The row is the colour index plus one, since row 0 is unlit. Index 7 ends at row 5 and index
    // -3 at row 1. A level of 0.01 already counts as unlit.
    const Case cases[] = {
        { 1.0f, 0, 1 }, { 1.0f, 1, 2 }, { 1.0f, 2, 3 }, { 1.0f, 3, 4 }, { 1.0f, 4, 5 },
        { 0.5f, 2, 3 },                    // at 1.25: the green cell from source y 96
        { 0.01f, 3, 0 }, { 0.0f, 1, 0 },   // unlit
        { 1.0f, 7, 5 }, { 1.0f, -3, 1 },   // indices beyond the strip are clamped to it
    };

    for (auto scale : testsupport::uiScales)
    {
        const auto strip = LEDComponent::getStrip (scale);
        const auto cell = LEDComponent::getCellSize (scale);

        for (const auto& c : cases)
        {
            SCOPED_TRACE (testing::Message() << "scale " << scale << " level " << c.level << " colour " << c.colourIndex);
            auto image = paintLamp (scale, c.level, c.colourIndex);
            const int centre = cell / 2, rim = cell / 5;
            testsupport::expectPixels (image, {
                { centre, centre, expectedPixel (strip, cell, c.row, c.level, centre, centre), 3 },
                { rim, centre, expectedPixel (strip, cell, c.row, c.level, rim, centre), 3 },
                { cell + 2, centre, juce::Colours::transparentBlack },   // nothing beside the cell
                { centre, cell + 2, juce::Colours::transparentBlack },   // nor below it
            });
        }
    }
}

TEST (LEDComponent, StaysBlankWhenHiddenOrAtAnotherScale)
{
    // Either reason alone must keep the lamp blank: a scale without a strip, or being hidden at a
    // scale that has one.
    const std::pair<float, bool> cases[] = { { 1.1f, true }, { 1.0f, false } };

    for (auto [scale, visible] : cases)
    {
        auto image = paintLamp (scale, 1.0f, 2, visible);
        for (int y = 0; y < image.getHeight(); y += 3)
            for (int x = 0; x < image.getWidth(); x += 3)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << scale << " " << visible;
    }
}
