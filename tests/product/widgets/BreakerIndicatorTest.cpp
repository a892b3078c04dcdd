/*
 * Checks the tripped-breaker panel twice over: the bounds of its reset button, and what its paint
 * method draws. Drawing goes to a recording renderer, which gives the font, colour and origin of
 * each glyph, and then to an image for a sample of the panel colour.
 */
#include <gtest/gtest.h>

#include "product/widgets/BreakerIndicator.h"
#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "ui/foundations/FontAwesome.h"
#include "ui/foundations/Palettes.h"

using testsupport::RecordingRenderer;

TEST (BreakerIndicator, ResetButtonBoundsAreTruncatedAtEachScale)
{
    struct Case
    {
        float scale;
        juce::Rectangle<int> bounds;
    };
    // Bounds are the design numbers times the scale, cut to whole pixels: the height 34 * 1.25 =
    // 42.5 gives 42. The component stays 360 by 94 throughout, so they follow the scale and not
    // its size.
    const Case cases[] = { { 1.0f, { 120, 40, 156, 34 } }, { 1.25f, { 150, 50, 195, 42 } }, { 1.5f, { 180, 60, 234, 51 } } };
    for (const auto& c : cases)
    {
        BreakerIndicator indicator;
        indicator.setScale (c.scale);
        indicator.setSize (360, 94);
        EXPECT_EQ (indicator.resetButton.getBounds(), c.bounds) << c.scale;
        EXPECT_EQ (indicator.resetButton.getButtonText(), "Reset");
        EXPECT_TRUE (indicator.resetButton.isVisible());
    }
}

TEST (BreakerIndicator, DrawsThePanelTheGlyphAndTheMessage)
{
    for (float scale : testsupport::uiScales)
    {
        BreakerIndicator indicator;
        indicator.setScale (scale);
        indicator.setSize (juce::roundToInt (360 * scale), juce::roundToInt (94 * scale));

        testsupport::Recording r (indicator.getWidth(), indicator.getHeight());
        indicator.paint (r.g);
        const auto glyphs = r.renderer.ofKind (RecordingRenderer::Kind::glyph);
        ASSERT_FALSE (glyphs.empty());
        // Font heights round to the nearest pixel, unlike the positions below, which are cut: at
        // 1.25 the text height 22.5 becomes 23, while the x position 152.5 becomes 152.
        const float glyphHeight = (float) (int) (30.0f * scale + 0.5f), textHeight = (float) (int) (18.0f * scale + 0.5f);
        // The icon is drawn first, so glyph 0 is in the icon font and glyph 1 is the first letter
        // of the message.
        EXPECT_EQ (glyphs[0].font.getTypefacePtr(), makeFontAwesomeFont (10.0f).getTypefacePtr());
        EXPECT_EQ (glyphs[0].font.getHeight(), glyphHeight);
        for (const auto& glyph : glyphs)
            EXPECT_TRUE (glyph.isColour (MainPalette[19]));
        // "Circuit Breaker Tripped" without its spaces.
        EXPECT_EQ (glyphs.size(), 1u + 21u) << scale;
        EXPECT_EQ (glyphs[1].font.getHeight(), textHeight);
        EXPECT_NEAR (glyphs[1].glyphOrigin.x, (float) (int) (122.0f * scale), 0.5f);
        EXPECT_NEAR (glyphs[1].glyphOrigin.y, (float) (int) (30.0f * scale), 0.5f);

        const auto image = testsupport::paintComponent (indicator);
        testsupport::expectPixels (image, { { indicator.getWidth() - 10, 10, juce::Colour (0xff303030) } });
    }
}
