/*
 * Checks the one-glyph text of a symbol button by calling drawButtonText with the four mixes of
 * hover and press. The recorded glyph must come from the FontAwesome typeface, keep its distance
 * from the right edge and take the button's on colour as soon as either flag is set.
 */
#include <gtest/gtest.h>

#include "support/RecordingRenderer.h"
#include "ui/foundations/FontAwesome.h"
#include "ui/lookandfeel/LookAndFeelNakedButtonSymbol.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

TEST (LookAndFeelNakedButtonSymbol, TheGlyphIsFiveSixthsOfTheHeightAndBrightWhileHoveredOrPressed)
{
    const struct { bool highlighted, down; juce::uint32 colour; } cases[] = {
        { false, false, 0x80808080 }, { true, false, 0x80ff0000 }, { false, true, 0x80ff0000 }, { true, true, 0x80ff0000 },
    };

    for (auto c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.highlighted << c.down);
        LookAndFeelNakedButtonSymbol lf;
        // The scale has no part in the expected font height, which is 30 * 5 / 6 = 25.
        lf.scale = 1.5f;
        juce::TextButton button ("b");
        button.setLookAndFeel (&lf);
        button.setButtonText (juce::String::charToString (0xf021));
        button.setBounds (0, 0, 40, 30);
        // Both colours are half transparent, so a look that dropped their alpha would fail the
        // colour check.
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0x80ff0000));
        button.setColour (juce::TextButton::textColourOffId, juce::Colour (0x80808080));

        Recording r (40, 30);
        lf.drawButtonText (r.g, button, c.highlighted, c.down);

        auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (glyphs.size(), 1u);
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 25.0f);
        EXPECT_EQ (glyphs[0].font.getTypefacePtr().get(), getFontAwesomeTypeface().get());
        EXPECT_TRUE (glyphs[0].isColour (juce::Colour (c.colour)));
        // Right-aligned within (1, inset, W - 2, H - 2 inset).
        EXPECT_NEAR (glyphs[0].glyphOrigin.x + glyphs[0].font.getStringWidthFloat (button.getButtonText()), 39.0f, 0.5f);
    }
}
