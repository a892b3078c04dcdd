/*
 * Checks how LookAndFeelCustomSymbol draws toggles, text buttons and labels whose text is a single
 * icon character. A test calls a draw method directly on a recording graphics context, then
 * compares the recorded path fills and glyphs with expected bounds, colours and font heights. For
 * toggles a small helper does both the set-up and the drawing in its constructor, so a test only
 * has to read the result. Recorded operations stay in paint order, so index 0 is the bottom layer
 * and back() the top one.
 */
#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "ui/foundations/FontAwesome.h"
#include "ui/lookandfeel/LookAndFeelCustomSymbol.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

namespace
{
const auto cross = juce::String::charToString (0xf00d);

// A toggle 60 x 30 drawn by the look-and-feel, recorded.
struct ToggleDrawing
{
    // Highlighted and down go straight to the draw call, so a test can combine them freely without
    // mouse events. The toggled and enabled states belong to the button and must be set before
    // drawing.
    ToggleDrawing (juce::Colour onColour, bool toggled, bool highlighted, bool down, bool enabled = true)
        : r (60, 30)
    {
        button.setLookAndFeel (&lf);
        button.setButtonText (cross);
        button.setBounds (0, 0, 60, 30);
        button.setColour (juce::TextButton::buttonOnColourId, onColour);
        button.setToggleState (toggled, juce::dontSendNotification);
        button.setEnabled (enabled);
        lf.drawToggleButton (r.g, button, highlighted, down);
    }

    // Declared before the button so that it is destroyed after it: JUCE asserts in debug builds
    // when a LookAndFeel is deleted while a component still refers to it.
    LookAndFeelCustomSymbol lf;
    juce::ToggleButton button;
    Recording r;
};

const juce::Colour defaultOn (0xff8bb9e7), defaultOff (0xff707070);
} // namespace

TEST (LookAndFeelCustomSymbol, AToggleWithATransparentOnColourHasNoOutlineAndALargerGlyph)
{
    const struct { juce::Colour on; bool outline; float glyphHeight; } cases[] = {
        { defaultOn, true, 15.0f },                        // H / 2
        { juce::Colours::transparentBlack, false, 18.75f }, // H / 1.6
    };

    for (auto c : cases)
    {
        SCOPED_TRACE (c.on.toString());
        ToggleDrawing d (c.on, false, false, false);

        auto paths = d.r.renderer.ofKind (Kind::fillPath);
        ASSERT_EQ (paths.size(), c.outline ? 3u : 2u);
        if (c.outline)
        {
            EXPECT_EQ (paths[0].bounds, juce::Rectangle<float> (0, 0, 60, 30));
            EXPECT_TRUE (paths[0].isColour (juce::Colour (0x4c000000)));
        }
        // Counting from the back finds the rim in both cases: index 1 of three fills with an
        // outline, index 0 of two without. The rim is inset by one pixel from the button and the
        // face by one more.
        EXPECT_EQ (paths[paths.size() - 2].bounds, juce::Rectangle<float> (1, 1, 58, 28));
        EXPECT_EQ (paths.back().bounds, juce::Rectangle<float> (2, 2, 56, 26));
        EXPECT_TRUE (paths.back().isColour (defaultOff)); // off: the face is the off colour

        for (const auto& glyph : d.r.renderer.ofKind (Kind::glyph))
            EXPECT_FLOAT_EQ (glyph.font.getHeight(), c.glyphHeight);
    }
}

// Worked for the red channel 0x8b (139): down gives 139 / 1.2 = 115 (0x73) and hovered gives 255 -
// 116 / 1.2 = 158 (0x9e), with fractions cut off. The fourth row sets both flags and expects the
// colours of the third, so down takes precedence over hover.
TEST (LookAndFeelCustomSymbol, APressedToggleIsDarkerEvenWhenHovered)
{
    // Rim = face brighter by 0.1; down: each channel / 1.2; hovered: 255 - (255 - c) / 1.2.
    const struct { bool toggled, highlighted, down; juce::uint32 face, rim; } cases[] = {
        { true, false, false, 0xff8bb9e7, 0xff95bfe9 },
        { true, true, false, 0xff9ec4eb, 0xffa6c9ec },
        { true, false, true, 0xff739ac0, 0xff7fa3c5 },
        { true, true, true, 0xff739ac0, 0xff7fa3c5 },
        { false, true, true, 0xff5d5d5d, 0xff6b6b6b },
    };

    for (auto c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.toggled << c.highlighted << c.down);
        ToggleDrawing d (defaultOn, c.toggled, c.highlighted, c.down);
        auto paths = d.r.renderer.ofKind (Kind::fillPath);
        ASSERT_EQ (paths.size(), 3u);
        EXPECT_EQ (paths[1].fill.colour, juce::Colour (c.rim));
        EXPECT_EQ (paths[2].fill.colour, juce::Colour (c.face));
    }
}

// When disabled, the shadow and the face keep a fifth of their alpha (51 to 10, 255 to 51) but the
// text keeps 0.3 of it (255 to 76), so the symbol fades less than the face behind it.
TEST (LookAndFeelCustomSymbol, AToggleGlyphHasAContrastingShadowAndFadesWhenDisabled)
{
    // Text 0xfff0f0f0 when on, 0xff999999 when off: both light, so a black shadow at 0.2.
    const struct { bool toggled, enabled; juce::uint32 shadow, text, face; } cases[] = {
        { true, true, 0x33000000, 0xfff0f0f0, 0xff8bb9e7 },
        { false, true, 0x33000000, 0xff999999, 0xff707070 },
        { true, false, 0x0a000000, 0x4cf0f0f0, 0x338bb9e7 }, // 76.5 rounds to even
    };

    for (auto c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.toggled << c.enabled);
        ToggleDrawing d (defaultOn, c.toggled, false, false, c.enabled);
        auto glyphs = d.r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (glyphs.size(), 2u);
        EXPECT_EQ (glyphs[0].fill.colour, juce::Colour (c.shadow));
        EXPECT_EQ (glyphs[1].fill.colour, juce::Colour (c.text));
        // The shadow is recorded first and sits one pixel lower, so the symbol is painted over it.
        EXPECT_EQ (glyphs[0].glyphOrigin - glyphs[1].glyphOrigin, juce::Point<float> (0, 1));
        EXPECT_EQ (d.r.renderer.ofKind (Kind::fillPath).back().fill.colour, juce::Colour (c.face));
    }

    // A dark text colour gets a white shadow at 0.5.
    LookAndFeelCustomSymbol lf;
    juce::ToggleButton button;
    button.setLookAndFeel (&lf);
    button.setButtonText (cross);
    button.setBounds (0, 0, 60, 30);
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff202020));
    Recording r (60, 30);
    lf.drawToggleButton (r.g, button, false, false);
    EXPECT_EQ (r.renderer.ofKind (Kind::glyph)[0].fill.colour, juce::Colour (0x80ffffff));
}

TEST (LookAndFeelCustomSymbol, ButtonGlyphSizeFollowsHeightAndScaleAndMovesDownWhenPressed)
{
    // Glyph height min (H / 2.4, 17 s); pressed, it moves down by trunc (1.5 s).
    const struct { float scale; int height; float glyph; float pressedDrop; } cases[] = {
        { 1.0f, 30, 12.5f, 1.0f }, { 1.0f, 60, 17.0f, 1.0f }, { 1.25f, 60, 21.25f, 1.0f }, { 1.5f, 72, 25.5f, 2.0f },
    };

    for (auto c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.scale << " " << c.height);
        LookAndFeelCustomSymbol lf;
        lf.scale = c.scale;
        juce::TextButton button;
        button.setLookAndFeel (&lf);
        button.setButtonText (cross);
        button.setBounds (0, 0, 80, c.height);

        Recording up (80, c.height), down (80, c.height);
        lf.drawButtonText (up.g, button, false, false);
        lf.drawButtonText (down.g, button, false, true);

        auto upGlyphs = up.renderer.ofKind (Kind::glyph);
        auto downGlyphs = down.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (upGlyphs.size(), 2u); // shadow and glyph
        // A pressed button has no shadow, so its one glyph is at index 0 and is compared with
        // index 1 of the unpressed drawing.
        ASSERT_EQ (downGlyphs.size(), 1u);
        EXPECT_FLOAT_EQ (upGlyphs[1].font.getHeight(), c.glyph);
        EXPECT_TRUE (upGlyphs[0].isColour (juce::Colour (0x26000000)));
        EXPECT_EQ (upGlyphs[0].glyphOrigin - upGlyphs[1].glyphOrigin, juce::Point<float> (1, 1));
        EXPECT_FLOAT_EQ (downGlyphs[0].glyphOrigin.y - upGlyphs[1].glyphOrigin.y, c.pressedDrop);
    }
}

TEST (LookAndFeelCustomSymbol, ALabelGlyphIsItsHeightLessFourScaledPixels)
{
    const struct { float scale; float glyph; } cases[] = { { 1.0f, 26.0f }, { 1.25f, 25.0f }, { 1.5f, 24.0f } };

    for (auto c : cases)
    {
        LookAndFeelCustomSymbol lf;
        lf.scale = c.scale;
        juce::Label label ("l", juce::String::charToString (0xf0c7));
        label.setLookAndFeel (&lf);
        label.setBounds (0, 0, 40, 30);
        label.setColour (juce::Label::textColourId, juce::Colours::orange);

        Recording r (40, 30);
        lf.drawLabel (r.g, label);
        auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (glyphs.size(), 1u) << c.scale;
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), c.glyph);
        EXPECT_TRUE (glyphs[0].isColour (juce::Colours::orange));
        EXPECT_EQ (glyphs[0].font.getTypefacePtr().get(), getFontAwesomeTypeface().get());
    }

    // This label has no bounds, so the 14 cannot come from the height rule that applies when
    // drawing.
    LookAndFeelCustomSymbol lf;
    juce::Label label;
    EXPECT_EQ (lf.getLabelFont (label).getTypefacePtr().get(), getFontAwesomeTypeface().get());
    EXPECT_FLOAT_EQ (lf.getLabelFont (label).getHeight(), 14.0f);
}
