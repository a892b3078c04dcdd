/*
 * Checks that buttons and toggles in this look consist of a caption without a box. The caption is
 * drawn twice, first in white and then in its own colour, so with four-letter texts glyph 0 starts
 * the white copy and glyph 4 the coloured one. The button test paints the component in either
 * state; the toggle test calls the look directly.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/LookAndFeelOverlayButton.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

TEST (LookAndFeelOverlayButton, AButtonIsItsCaptionAloneAlsoWhenPressed)
{
    for (bool down : { false, true })
        for (float scale : testsupport::uiScales)
        {
            LookAndFeelOverlayButton lf;
            lf.scale = scale;
            juce::TextButton button ("Load");
            button.setSize (100, 30);
            button.setLookAndFeel (&lf);
            button.setState (down ? juce::Button::buttonDown : juce::Button::buttonNormal);

            Recording r (100, 30);
            // Painting the whole component runs the background and the text drawing together, so
            // the checks for missing fills cover both.
            button.paintEntireComponent (r.g, true);
            button.setLookAndFeel (nullptr);

            EXPECT_TRUE (r.renderer.ofKind (Kind::fillPath).empty());
            EXPECT_TRUE (r.renderer.ofKind (Kind::fillRect).empty());
            const auto glyphs = r.renderer.ofKind (Kind::glyph);
            ASSERT_EQ (glyphs.size(), 8u);
            EXPECT_TRUE (glyphs[0].isColour (juce::Colours::white));
            EXPECT_TRUE (glyphs[4].isColour (juce::Colour (0xff111111)));
            // The y axis points down, so a difference of 1 puts the white copy one pixel below the
            // dark text.
            EXPECT_NEAR (glyphs[0].glyphOrigin.y - glyphs[4].glyphOrigin.y, 1.0f, 1e-3);
            EXPECT_FLOAT_EQ (glyphs[4].font.getHeight(), 14.0f * scale);
            EXPECT_EQ (glyphs[4].font.getTypefacePtr().get(), EmbeddedFonts::getFace (EmbeddedFonts::bold).get());
        }
}

TEST (LookAndFeelOverlayButton, ATogglesCaptionIsBlackWhenOnOrHighlightedElseGrey)
{
    struct Case { bool on, highlighted; juce::uint32 colour; };
    const Case cases[] = {
        { false, false, 0xff999999 },
        { true, false, 0xff000000 },
        { false, true, 0xff000000 },
        { true, true, 0xff000000 },
    };

    for (const auto& c : cases)
    {
        LookAndFeelOverlayButton lf;
        lf.scale = 1.25f;
        juce::ToggleButton button ("Mono");
        button.setSize (100, 30);
        button.setToggleState (c.on, juce::dontSendNotification);

        Recording r (100, 30);
        // The highlight is passed as an argument; the button itself is not hovered. The on state
        // is read from the button.
        lf.drawToggleButton (r.g, button, c.highlighted, false);
        const auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (glyphs.size(), 8u);
        EXPECT_TRUE (glyphs[0].isColour (juce::Colours::white));
        EXPECT_TRUE (glyphs[4].isColour (juce::Colour (c.colour))) << "on " << c.on << " highlighted " << c.highlighted;
        // The caption's height is 16 at scale 1, so 16 * 1.25 = 20.
        EXPECT_FLOAT_EQ (glyphs[4].font.getHeight(), 20.0f);
        EXPECT_NEAR (glyphs[4].glyphOrigin.x, 0.0f, 1.0f) << "left-aligned";
        EXPECT_TRUE (r.renderer.ofKind (Kind::fillRect).empty()) << "no tick box";
    }
}
