/*
 * Draws toggle buttons whose text is one icon-font character through LookAndFeelToolbarSymbol and
 * compares the recorded drawing calls as numbers. drawToggleButton is called directly on a
 * Recording, and its calls are then read back by kind: filled paths for the button body, glyphs
 * for the icon. One character leaves two glyph entries, the shadow first and the icon on top of
 * it.
 */
#include <gtest/gtest.h>

#include "support/RecordingRenderer.h"
#include "ui/foundations/FontAwesome.h"
#include "ui/lookandfeel/LookAndFeelToolbarSymbol.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

TEST (LookAndFeelToolbarSymbol, EachGlyphHasItsHeightAtEveryScale)
{
    struct Case { int codePoint; float height; };
    const Case cases[] = {
        { 0xf060, 10.0f }, { 0xf061, 10.0f }, { 0xf062, 10.0f }, { 0xf063, 10.0f }, // undo, redo and the other arrows
        { 0xf0d7, 10.0f }, { 0xf0d8, 10.0f },                                       // next and previous preset
        { 0xf004, 10.0f }, { 0xf27e, 13.0f },
        { 0xf013, 12.4f }, { 0xf059, 12.4f },                                       // settings, help
    };

    for (auto scale : { 1.0f, 1.25f, 1.5f })
        for (const auto& c : cases)
        {
            LookAndFeelToolbarSymbol lf;
            lf.scale = scale;
            juce::ToggleButton button (juce::String::charToString ((juce::juce_wchar) c.codePoint));
            button.setSize (30, 24);

            Recording r (30, 24);
            lf.drawToggleButton (r.g, button, false, false);

            auto glyphs = r.renderer.ofKind (Kind::glyph);
            ASSERT_EQ (glyphs.size(), 2u) << std::hex << c.codePoint;
            // The table holds heights at scale 1, so 0xf013 at 1.5 must come out as 12.4 * 1.5 =
            // 18.6, and the tolerance absorbs float rounding.
            EXPECT_NEAR (glyphs[0].font.getHeight(), c.height * scale, 1.0e-4f) << std::hex << c.codePoint << " at " << scale;
            EXPECT_EQ (glyphs[0].font.getTypefacePtr().get(), getFontAwesomeTypeface().get());
        }
}

TEST (LookAndFeelToolbarSymbol, TheGlyphHasADarkShadowAndIsPressedOnlyWhileDown)
{
    for (bool down : { false, true })
    {
        LookAndFeelToolbarSymbol lf;
        juce::ToggleButton button (juce::String::charToString ((juce::juce_wchar) 0xf013));
        button.setLookAndFeel (&lf);
        button.setSize (30, 24);
        // The toggle is on in both passes, so the body may darken only through the down argument;
        // a look that followed the toggle state would fail the first pass.
        button.setToggleState (true, juce::dontSendNotification);

        Recording r (30, 24);
        lf.drawToggleButton (r.g, button, false, down);

        auto layers = r.renderer.ofKind (Kind::fillPath);
        ASSERT_EQ (layers.size(), 3u);
        EXPECT_EQ (layers[1].fill.gradient->getColourAtPosition (0.0), down ? juce::Colour (0xff666666).withMultipliedBrightness (0.7f)
                                                                            : juce::Colour (0xff666666));
        auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (glyphs.size(), 2u);
        EXPECT_TRUE (glyphs[0].isColour (juce::Colour (0x99000000)));
        EXPECT_TRUE (glyphs[1].isColour (juce::Colours::white));
        EXPECT_EQ (glyphs[0].glyphOrigin, glyphs[1].glyphOrigin + juce::Point<float> (1.0f, 1.0f));
        button.setLookAndFeel (nullptr);
    }
}
