/*
 * Checks the editor's backdrop in three ways: the bitmap chosen for a view and scale, the logo
 * outlines fitted into their rectangles, and the pixels of a painted component. The painting tests
 * render a Background into an image, then compare it with what backdropFor and fittedLogo return
 * for the same scale. That way they need no stored reference pictures, and the size and outline
 * tests cover those two functions on their own.
 */
#include <gtest/gtest.h>

#include "product/editor/Background.h"
#include "support/ComponentPainter.h"

namespace
{
juce::Image paintedBackground (float scale, bool inspection)
{
    Background background;
    background.setScale (scale);
    background.inspectionView = inspection;
    // Rounded to the nearest pixel: at 1.3 the size 1424.8 by 863.2 becomes 1425 by 863.
    background.setSize ((int) (1096 * scale + 0.5f), (int) (664 * scale + 0.5f));
    return testsupport::paintComponent (background, juce::Colours::black);
}

// Pixels inside area of (nearly) the given colour.
int pixelsOfColour (const juce::Image& image, juce::Rectangle<float> area, juce::Colour colour)
{
    int count = 0;
    // Rounded outwards, so pixels the area only partly covers are looked at too, then clipped so
    // that no pixel outside the image is read.
    const auto box = area.getSmallestIntegerContainer().getIntersection (image.getBounds());
    for (int y = box.getY(); y < box.getBottom(); ++y)
        for (int x = box.getX(); x < box.getRight(); ++x)
            count += testsupport::coloursClose (image.getPixelAt (x, y), colour, 3) ? 1 : 0;
    return count;
}
} // namespace

TEST (Background, TheBitmapFollowsTheViewAndTheExactScale)
{
    // Scales 1, 1.25 and 1.5 have a bitmap of their own size, 1096 * 1.25 = 1370 wide for
    // instance. 1.3 has none and gets the one for scale 1. Only the inspection bitmaps carry an
    // alpha channel.
    const struct
    {
        bool inspection;
        float scale;
        int width, height;
    } cases[] = { { false, 1.0f, 1096, 664 }, { false, 1.25f, 1370, 830 }, { false, 1.5f, 1644, 996 },
                  { false, 1.3f, 1096, 664 }, { true, 1.0f, 1096, 664 },   { true, 1.25f, 1370, 830 },
                  { true, 1.5f, 1644, 996 },  { true, 1.3f, 1096, 664 } };

    for (const auto& c : cases)
    {
        const auto image = Background::backdropFor (c.inspection, c.scale);
        EXPECT_EQ (image.getWidth(), c.width) << c.scale;
        EXPECT_EQ (image.getHeight(), c.height) << c.scale;
        EXPECT_EQ (image.hasAlphaChannel(), c.inspection) << c.scale;
    }
}

TEST (Background, LogoOutlinesFitTheirRectanglesScaledAsAWhole)
{
    const auto logo = Background::fittedLogo (1.5f);
    // The rectangles are already multiplied by 1.5: the mark's, 43 by 35 at (16, 18) for scale 1,
    // is 64.5 by 52.5 at (24, 27) here.
    const struct
    {
        const juce::Path& path;
        juce::Rectangle<float> area;
    } parts[] = { { logo.mark, { 24.0f, 27.0f, 64.5f, 52.5f } },
                  { logo.lettering, { 102.0f, 27.0f, 226.5f, 31.5f } },
                  { logo.maker, { 102.0f, 64.5f, 228.0f, 15.0f } } };

    for (const auto& part : parts)
    {
        const auto box = part.path.getBounds();
        // The small margin allows for float rounding in the scaled outline.
        EXPECT_TRUE (part.area.expanded (0.01f).contains (box)) << part.area.toString() << " " << box.toString();
        // Fitted with its proportions: it fills the rectangle's width or its height.
        EXPECT_TRUE (std::abs (box.getWidth() - part.area.getWidth()) < 0.01f
                     || std::abs (box.getHeight() - part.area.getHeight()) < 0.01f)
            << box.toString();
    }
}

TEST (Background, TheMainViewAddsFaintPanelsAndTheLogoTheInspectionViewsDoNot)
{
    for (float scale : testsupport::uiScales)
    {
        const auto main = paintedBackground (scale, false);
        const auto inspection = paintedBackground (scale, true);
        const auto mainBitmap = Background::backdropFor (false, scale);

        // Inside the left faint panel: the bitmap with white at alpha 0x0a over it.
        const juce::Point<int> panel ((int) (540 * scale), (int) (600 * scale));
        auto faint = mainBitmap.getPixelAt (panel.x, panel.y);
        // Alpha 0x0a is 10 of 255, so over black the panel lifts a channel by 10. The tolerance of
        // 2 below is narrow enough to tell that from a panel that was not painted.
        faint = faint.overlaidWith (juce::Colour (0x0affffff));
        EXPECT_TRUE (testsupport::coloursClose (main.getPixelAt (panel.x, panel.y), faint, 2)) << scale;

        // Each part of the logo in its colour inside its rectangle, in the main view only.
        const auto logo = Background::fittedLogo (scale);
        const std::pair<const juce::Path*, juce::Colour> parts[] = { { &logo.mark, juce::Colour (0xfff0f0f0) },
                                                                     { &logo.lettering, juce::Colour (0xfff0f0f0) },
                                                                     { &logo.maker, juce::Colour (0xff707070) } };
        for (const auto& [path, colour] : parts)
        {
            const auto area = path->getBounds();
            // Asks for more than two matching pixels per row of height on average: an outline 20
            // pixels high needs at least 41. Blended edge pixels are mostly too far from the pure
            // colour to count, so the bound stays low.
            EXPECT_GT (pixelsOfColour (main, area, colour), (int) (area.getHeight() * 2)) << scale;
            EXPECT_EQ (pixelsOfColour (inspection, area, colour), 0) << scale;
        }
    }
}

// Any other scale paints the 100 % bitmap at its own size, centred.
TEST (Background, AnOddScaleCentresTheSmallBitmap)
{
    const auto painted = paintedBackground (1.3f, false);
    const auto bitmap = Background::backdropFor (false, 1.0f);
    // At 1.3 the component is 1425 by 863, which puts the bitmap's corner at (164, 99). Pixel (5,
    // 100) lies left of it and keeps the black ground, while (464, 399) must show the bitmap's own
    // pixel (300, 300).
    const int dx = (painted.getWidth() - 1096) / 2, dy = (painted.getHeight() - 664) / 2;

    EXPECT_TRUE (testsupport::coloursClose (painted.getPixelAt (5, 100), juce::Colours::black, 0));
    EXPECT_TRUE (testsupport::coloursClose (painted.getPixelAt (dx + 300, dy + 300), bitmap.getPixelAt (300, 300), 1));
}
