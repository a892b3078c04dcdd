/*
 * Checks a look that draws button texts as FontAwesome symbols. The first test looks at symbol
 * sizes on toggles, where certain single arrows are smaller than other symbols; the second looks
 * at colours on toggles and text buttons. A toggle records its symbol once, while a text button
 * records a white copy first, so the last glyph is the coloured one in both cases.
 */
#include <gtest/gtest.h>

#include "support/RecordingRenderer.h"
#include "ui/foundations/FontAwesome.h"
#include "ui/lookandfeel/LookAndFeelOverlaySymbol.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

namespace
{
// Makes a one-character string from a code point, used as a button's text.
juce::String glyph (int codePoint) { return juce::String::charToString ((juce::juce_wchar) codePoint); }
} // namespace

TEST (LookAndFeelOverlaySymbol, ArrowTogglesAreDrawnASizeSmaller)
{
    struct Case { juce::String text; float scale; float height; };
    // The arrows use 10 times the scale and other texts 11 times: at 1.1 the arrow 0xf063 is 11
    // high and 0xf00c is 12.1. The size depends on the whole text, so two arrows in a row count as
    // ordinary text.
    const Case cases[] = {
        { glyph (0xf063), 1.1f, 11.0f },
        { glyph (0xf00c), 1.1f, 12.1f },
        { glyph (0xf060), 1.0f, 10.0f },
        { glyph (0xf061), 1.5f, 15.0f },
        { glyph (0xf062), 1.25f, 12.5f },
        { glyph (0xf0d8), 1.0f, 10.0f },
        { glyph (0xf0d7), 1.0f, 11.0f },              // the down caret is not one of them
        { glyph (0xf063) + glyph (0xf063), 1.0f, 11.0f }, // nor two arrows
    };

    for (const auto& c : cases)
    {
        LookAndFeelOverlaySymbol lf;
        lf.scale = c.scale;
        juce::ToggleButton button (c.text);
        button.setSize (30, 30);
        Recording r (30, 30);
        lf.drawToggleButton (r.g, button, false, false);

        const auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (glyphs.size(), (size_t) c.text.length()) << "no tick box, no highlight copy";
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), c.height) << std::hex << (int) c.text[0] << " at " << c.scale;
        EXPECT_EQ (glyphs[0].font.getTypefacePtr().get(), getFontAwesomeTypeface().get());
        EXPECT_TRUE (r.renderer.ofKind (Kind::fillRect).empty());
        EXPECT_TRUE (r.renderer.ofKind (Kind::fillPath).empty());
    }
}

TEST (LookAndFeelOverlaySymbol, SymbolsTakeTheButtonsColourForItsState)
{
    struct Case { bool on, enabled, toggle; juce::Colour colour; };
    const Case cases[] = {
        { false, true, false, juce::Colours::red },
        { true, true, false, juce::Colours::blue },
        { false, false, false, juce::Colours::red.withMultipliedAlpha (0.5f) },
        { true, true, true, juce::Colours::blue },
        { false, false, true, juce::Colours::red.withMultipliedAlpha (0.5f) },
    };

    for (const auto& c : cases)
    {
        LookAndFeelOverlaySymbol lf;
        juce::ToggleButton toggle (glyph (0xf013));
        juce::TextButton text (glyph (0xf013));
        // Both buttons exist in each round, but the reference selects the one to set up and draw.
        // The cast gives the two branches of the conditional a common type, which the unrelated
        // button classes lack.
        juce::Button& button = c.toggle ? static_cast<juce::Button&> (toggle) : text;
        button.setSize (30, 24);
        // The toggle is coloured through the TextButton ids as well, since the look is expected to
        // read these for both kinds of button.
        button.setColour (juce::TextButton::textColourOffId, juce::Colours::red);
        button.setColour (juce::TextButton::textColourOnId, juce::Colours::blue);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);

        Recording r (30, 24);
        if (c.toggle)
            lf.drawToggleButton (r.g, toggle, false, false);
        else
            lf.drawButtonText (r.g, text, false, false);

        const auto glyphs = r.renderer.ofKind (Kind::glyph);
        // A text button has the extra white copy at index 0. The toggle has a single glyph, so
        // only back() names the coloured symbol for both.
        ASSERT_EQ (glyphs.size(), c.toggle ? 1u : 2u);
        EXPECT_TRUE (glyphs.back().isColour (c.colour));
        if (! c.toggle)
        {
            EXPECT_TRUE (glyphs[0].isColour (juce::Colours::white));
            EXPECT_NEAR (glyphs[0].glyphOrigin.y - glyphs[1].glyphOrigin.y, 1.0f, 1e-3) << "white copy below";
            EXPECT_FLOAT_EQ (glyphs[1].font.getHeight(), 11.0f);
        }
    }
}
