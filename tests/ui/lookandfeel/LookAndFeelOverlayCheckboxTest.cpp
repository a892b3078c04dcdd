/*
 * Checks a tick box made of an overlay box with a FontAwesome tick on top. The first test compares
 * the recorded box and the two tick glyphs with fixed geometry, and finds the exact glyph position
 * by letting drawFontAwesomeGlyph draw into a second recording. The other test covers the unticked
 * box and its dimming, which needs painted pixels.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "ui/foundations/FontAwesome.h"
#include "ui/lookandfeel/LookAndFeelOverlayCheckbox.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;
using Rect = juce::Rectangle<float>;

TEST (LookAndFeelOverlayCheckbox, ATickIsABlackGlyphWithAFaintShadowOverAnOverlayBox)
{
    struct Case { float scale; Rect asked; Rect box; Rect glyphArea; };
    // The box sits 3 lower and is 1 shorter than asked at both scales. The glyph area is larger by
    // 20 times the scale: 20 + 20 * 1.5 = 50.
    const Case cases[] = {
        { 1.0f, { 0, 0, 20, 20 }, { 0, 3, 20, 19 }, { -9, -9, 40, 40 } },
        { 1.5f, { 4, 2, 20, 20 }, { 4, 5, 20, 19 }, { -10, -12, 50, 50 } },
    };

    for (const auto& c : cases)
    {
        LookAndFeelOverlayCheckbox lf;
        lf.scale = c.scale;
        juce::Component component;
        Recording r (80, 80);
        r.g.setOrigin (20, 20); // room for the glyph's box, which overhangs the tick box
        lf.drawTickBox (r.g, component, c.asked.getX(), c.asked.getY(), c.asked.getWidth(), c.asked.getHeight(), true, true, false, false);

        const auto fills = r.renderer.ofKind (Kind::fillPath);
        ASSERT_FALSE (fills.empty());
        // Recorded bounds include the context's origin, so the shift of 20 has to be added to the
        // expected box.
        EXPECT_EQ (fills[0].bounds, c.box + juce::Point<float> (20, 20)) << "scale " << c.scale;

        const auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (glyphs.size(), 2u);
        EXPECT_TRUE (glyphs[0].isColour (juce::Colour (0x22000000)));
        EXPECT_TRUE (glyphs[1].isColour (juce::Colours::black));
        EXPECT_EQ (glyphs[0].glyphOrigin - glyphs[1].glyphOrigin, juce::Point<float> (1, 1));
        for (const auto& glyph : glyphs)
        {
            EXPECT_FLOAT_EQ (glyph.font.getHeight(), 13.0f * c.scale);
            EXPECT_EQ (glyph.font.getTypefacePtr().get(), getFontAwesomeTypeface().get());
        }

        // The black glyph is centred in its area, as the glyph helper draws it there.
        Recording expected (80, 80);
        // The same shift as above is required, or the two glyph origins would differ by 20 in both
        // directions.
        expected.g.setOrigin (20, 20);
        drawFontAwesomeGlyph (expected.g, 0xf00c, 13.0f * c.scale, c.glyphArea);
        EXPECT_EQ (expected.renderer.ofKind (Kind::glyph)[0].glyphOrigin, glyphs[1].glyphOrigin) << "scale " << c.scale;
    }
}

TEST (LookAndFeelOverlayCheckbox, AnUntickedBoxHasNoGlyphAndADisabledOneIsDimmed)
{
    LookAndFeelOverlayCheckbox lf;
    juce::Component component;
    Recording r (40, 40);
    lf.drawTickBox (r.g, component, 0, 0, 20, 20, false, true, false, false);
    EXPECT_TRUE (r.renderer.ofKind (Kind::glyph).empty());

    auto enabled = testsupport::paintInto (30, 30, [&] (juce::Graphics& g) { lf.drawTickBox (g, component, 0, 0, 20, 20, false, true, false, false); });
    component.setEnabled (false);
    // The enabled argument is still true here; the box must dim because the component itself is
    // disabled.
    auto disabled = testsupport::paintInto (30, 30, [&] (juce::Graphics& g) { lf.drawTickBox (g, component, 0, 0, 20, 20, false, true, false, false); });
    testsupport::expectPixels (disabled, { { 10, 12, enabled.getPixelAt (10, 12).withAlpha ((juce::uint8) 0x80) } });
}
