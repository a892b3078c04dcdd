#include <gtest/gtest.h>

#include "support/RecordingRenderer.h"
#include "ui/lookandfeel/LookAndFeelIconButton.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

namespace
{
// Records where the button asks for its icon, and fills that area so the recording shows
// the colour in force.
struct IconRecorder : LookAndFeelIconButton
{
    void drawIcon (juce::Graphics& g, juce::Rectangle<int> area) override
    {
        areas.push_back (area);
        g.fillRect (area);
    }

    std::vector<juce::Rectangle<int>> areas;
};
} // namespace

TEST (LookAndFeelIconButton, TheShadowIconIsTallerAndBothMoveDownWhenPressed)
{
    // k = trunc (9.5 s), v = H - 2k; icon (k, k + d, v - trunc (8.5 s), v - trunc (6.5 s)),
    // shadow (k + 1, k + d + 1, same width, v - trunc (4.5 s)).
    const struct { float scale; bool down; std::vector<juce::Rectangle<int>> areas; } cases[] = {
        { 1.0f, false, { { 10, 10, 34, 38 }, { 9, 9, 34, 36 } } },
        { 1.0f, true, { { 9, 10, 34, 36 } } },
        { 1.25f, false, { { 12, 12, 28, 33 }, { 11, 11, 28, 30 } } },
        { 1.5f, false, { { 15, 15, 20, 26 }, { 14, 14, 20, 23 } } },
        { 1.5f, true, { { 14, 16, 20, 23 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.scale << (c.down ? " down" : " up"));
        IconRecorder lf;
        lf.scale = c.scale;
        juce::TextButton button;
        button.setLookAndFeel (&lf);
        button.setButtonText ("Inspect");
        button.setBounds (0, 0, 200, 60);

        Recording r (200, 60);
        lf.drawButtonText (r.g, button, false, c.down);
        EXPECT_EQ (lf.areas, c.areas);
    }
}

TEST (LookAndFeelIconButton, TheTextSitsRightOfTheIconInBoldAndHasTheShadowOfTheProductButtons)
{
    const struct { bool toggled, highlighted; int passes; juce::uint32 text; } cases[] = {
        { false, false, 2, 0x59999999 }, // off: shadow, then the dim off colour
        { false, true, 1, 0xe6999999 },  // hovered: no shadow
        { true, false, 1, 0xfff0f0f0 },  // on: no shadow, bright
    };

    for (auto c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.toggled << c.highlighted);
        IconRecorder lf;
        lf.scale = 1.5f;
        juce::TextButton button;
        button.setLookAndFeel (&lf);
        button.setButtonText ("Go");
        button.setBounds (0, 0, 200, 60);
        button.setToggleState (c.toggled, juce::dontSendNotification);

        Recording r (200, 60);
        lf.drawButtonText (r.g, button, c.highlighted, false);

        auto icons = r.renderer.ofKind (Kind::fillRect);
        ASSERT_EQ ((int) icons.size(), c.passes);
        EXPECT_TRUE (icons.back().isColour (juce::Colour (c.text)));
        auto glyphs = r.renderer.ofKind (Kind::glyph);
        ASSERT_EQ ((int) glyphs.size(), 2 * c.passes);
        EXPECT_FLOAT_EQ (glyphs[0].font.getHeight(), 22.5f);
        EXPECT_TRUE (glyphs.back().isColour (juce::Colour (c.text)));
        // Left-aligned at trunc (40.5 s) + trunc (1.5 s) = 62.
        EXPECT_NEAR (glyphs[glyphs.size() - 2].glyphOrigin.x, 62.0f, 2.0f);
        if (c.passes == 2)
        {
            EXPECT_TRUE (icons[0].isColour (juce::Colour (0x26000000)));
            EXPECT_TRUE (glyphs[0].isColour (juce::Colour (0x26000000)));
            EXPECT_EQ (glyphs[0].glyphOrigin - glyphs[2].glyphOrigin, juce::Point<float> (1, 1));
        }
    }
}
