/*
 * Checks how LookAndFeelList draws toggle buttons and places combo box text at several scales. The
 * toggle tests set a scale, put the state on a real button and call the drawing method directly
 * with a recording renderer, then compare the recorded paths and glyphs with literal values. The
 * combo box test needs no renderer, since it reads the bounds and font left on a label.
 */
#include <gtest/gtest.h>

#include "support/RecordingRenderer.h"
#include "ui/foundations/FontAwesome.h"
#include "ui/lookandfeel/LookAndFeelList.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

namespace
{
// The first point of a path: a rounded rectangle starts at (x, y + corner), its corner
// limited to half its side.
juce::Point<float> firstPoint (const juce::Path& path)
{
    // The iterator starts before the first element, so next() has to run before x1 and y1 hold a
    // point.
    juce::Path::Iterator it (path);
    it.next();
    return { it.x1, it.y1 };
}

// Glyph indices belong to one font, so pass the font that was recorded with the glyph being
// compared. Returns -1 when the font yields no glyph.
int glyphIndex (const juce::Font& font, int codePoint)
{
    juce::Array<int> glyphs;
    juce::Array<float> offsets;
    font.getGlyphPositions (juce::String::charToString ((juce::juce_wchar) codePoint), glyphs, offsets);
    return glyphs.isEmpty() ? -1 : glyphs[0];
}
} // namespace

TEST (LookAndFeelList, TheCheckBoxFollowsTheScaleAndIsRoundForRadioButtons)
{
    // top = (H - trunc (20.5 s)) / 2; box (0, top, 20 s, 20 s); corner H / 2 (radio) or 5 s;
    // tick at 0.42 H, dot at 0.28 H.
    const struct { float scale; bool radio; float top, side, corner, glyph; int codePoint; } cases[] = {
        { 1.5f, false, 0, 30, 7.5f, 12.6f, 0xf00c },
        { 1.0f, false, 5, 20, 5, 12.6f, 0xf00c },
        { 1.25f, false, 2, 25, 6.25f, 12.6f, 0xf00c },
        { 1.0f, true, 5, 20, 15, 8.4f, 0xf111 },
    };

    for (auto c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.scale << (c.radio ? " radio" : ""));
        // Declared before the button so that it outlives it: the button does not own its look and
        // feel.
        LookAndFeelList lf;
        lf.scale = c.scale;
        juce::ToggleButton button;
        button.setLookAndFeel (&lf);
        button.setBounds (0, 0, 160, 30);
        // Group 0 means no radio group, so only the last case draws as a radio button.
        button.setRadioGroupId (c.radio ? 1 : 0);
        button.setToggleState (true, juce::dontSendNotification);

        Recording r (160, 30);
        lf.drawToggleButton (r.g, button, false, false);

        auto paths = r.renderer.ofKind (Kind::fillPath);
        ASSERT_EQ (paths.size(), 1u);
        EXPECT_EQ (paths[0].bounds, juce::Rectangle<float> (0, c.top, c.side, c.side));
        // In the radio case the corner of 15 exceeds half the side, so it is cut to 10 and the
        // path starts at (0, 15).
        EXPECT_EQ (firstPoint (paths[0].path), juce::Point<float> (0, c.top + juce::jmin (c.corner, c.side / 2)));
        EXPECT_TRUE (paths[0].isColour (juce::Colour (0x4c707070)));

        auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ (glyphs.size(), 1u); // no text
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), c.glyph);
        EXPECT_EQ (glyphs[0].glyph, glyphIndex (glyphs[0].font, c.codePoint));
        EXPECT_TRUE (glyphs[0].isColour (juce::Colours::white)); // white made brighter stays white
    }
}

TEST (LookAndFeelList, ToggleTextIsBoldWithAShadowAndFadesWhenDisabled)
{
    for (bool enabled : { true, false })
    {
        SCOPED_TRACE (enabled);
        LookAndFeelList lf;
        lf.scale = 1.5f;
        juce::ToggleButton button ("Mono");
        button.setLookAndFeel (&lf);
        button.setBounds (0, 0, 160, 40);
        button.setColour (juce::ToggleButton::textColourId, juce::Colour (0xff808080));
        button.setEnabled (enabled);

        Recording r (160, 40);
        lf.drawToggleButton (r.g, button, false, false);

        auto glyphs = r.renderer.ofKind (Kind::glyph);
        // Four letters drawn twice: glyphs 0 to 3 are the shadow and 4 to 7 the text, so 0 and 4
        // are the same letter.
        ASSERT_EQ (glyphs.size(), 8u); // off: no tick; shadow and text
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 22.5f);
        EXPECT_TRUE (glyphs[0].isColour (juce::Colour (0x33000000)));
        // Disabling lowers only the text's alpha; the shadow colour above is the same in both
        // passes.
        EXPECT_TRUE (glyphs[4].isColour (juce::Colour (enabled ? 0xff808080 : 0x4c808080)));
        EXPECT_EQ (glyphs[0].glyphOrigin - glyphs[4].glyphOrigin, juce::Point<float> (2, 2));
        EXPECT_NEAR (glyphs[4].glyphOrigin.x, 45.0f, 2.0f); // trunc (30.5 s)
    }
}

TEST (LookAndFeelList, TheComboBoxTextStartsAtTheBoxEdgeWhereTheProductLookIndentsIt)
{
    for (float s : { 1.0f, 1.5f })
    {
        LookAndFeelList list;
        LookAndFeelCustom custom;
        list.scale = custom.scale = s;
        juce::ComboBox box;
        box.setBounds (0, 0, 150, 24);
        juce::Label label;

        list.positionComboBoxText (box, label);
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (0, 0, 150, 24));
        EXPECT_FLOAT_EQ (label.getFont().getHeight(), 14.0f * s);
        EXPECT_EQ (label.getJustificationType(), juce::Justification::left);

        custom.positionComboBoxText (box, label);
        // The indent truncates to 4 at scale 1 and 6 at 1.5, while the width stays 150, so the
        // label runs past the box's right edge.
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> ((int) (4.5f * s), 0, 150, 24));
    }
}
