/*
 * Draws a small toggle button through each of the two toolbar looks into a recording renderer,
 * then checks the glyphs that come out. Both tests go through one helper, which returns the
 * letters in drawing order, so index 0 is checked as A and index 1 as B. One test covers position
 * at several scales, the other colour for each mix of emphasis and enabled state.
 */
#include <gtest/gtest.h>

#include "support/RecordingRenderer.h"
#include "ui/lookandfeel/LookAndFeelToolbarAB.h"
#include "ui/lookandfeel/LookAndFeelToolbarBA.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

namespace
{
struct Letter
{
    juce::Colour colour;
    // Holds the glyph's origin x; the gap test adds half the letter's width to reach the centre.
    float centreX;
};

// The two letters' colours and centres, without their shadows.
std::vector<Letter> drawLetters (juce::LookAndFeel& lf, bool enabled)
{
    juce::ToggleButton button ("AB");
    button.setSize (60, 28);
    button.setEnabled (enabled);

    Recording r (60, 28);
    lf.drawToggleButton (r.g, button, false, false);

    std::vector<Letter> letters;
    // Shadows are recognised only by this exact colour, so a shadow of another colour would count
    // as a letter and fail the size checks.
    for (const auto& glyph : r.renderer.ofKind (Kind::glyph))
        if (glyph.fill.colour != juce::Colour (0x55000000))
            letters.push_back ({ glyph.fill.colour, glyph.glyphOrigin.x });

    return letters;
}
} // namespace

TEST (LookAndFeelToolbarAB, TheLettersStandOffTheCentreByTheScaledGap)
{
    struct Case { float scale; float gap; };
    // The gaps equal 5 × scale rounded to whole pixels: 6.25 gives 6, 7.5 gives 8.
    const Case cases[] = { { 1.0f, 5 }, { 1.25f, 6 }, { 1.5f, 8 } };

    for (const auto& c : cases)
    {
        LookAndFeelToolbarAB lf;
        lf.scale = c.scale;
        auto letters = drawLetters (lf, true);
        ASSERT_EQ (letters.size(), 2u);

        // Both letters are centred in areas of the same width, so they lie 2 × gap apart.
        const auto font = juce::Font (14.0f * c.scale);
        const auto aCentre = letters[0].centreX + font.getStringWidthFloat ("A") / 2.0f;
        const auto bCentre = letters[1].centreX + font.getStringWidthFloat ("B") / 2.0f;
        // 30 is half the button's width of 60.
        EXPECT_NEAR (aCentre, 30.0f - c.gap, 0.5f) << c.scale;
        EXPECT_NEAR (bCentre, 30.0f + c.gap, 0.5f) << c.scale;
    }
}

TEST (LookAndFeelToolbarAB, OneLetterIsEmphasisedAndTheOtherDimmed)
{
    const auto strong = juce::Colours::white;
    const auto faded = juce::Colours::white.withMultipliedAlpha (0.5f);
    const auto dim = juce::Colour (0x7fffffff);
    // Half of dim's alpha: 127 × 0.5 = 63.5, rounded to 64, or 0x40.
    const auto dimDisabled = juce::Colour (0x40ffffff);

    struct Case { bool emphasiseA, enabled; juce::Colour a, b; };
    const Case cases[] = {
        { true, true, strong, dim }, { true, false, faded, dimDisabled },
        { false, true, dim, strong }, { false, false, dimDisabled, faded },
    };

    for (const auto& c : cases)
    {
        LookAndFeelToolbarAB ab;
        LookAndFeelToolbarBA ba;
        // The cast makes the conditional yield a base reference for either look.
        auto letters = drawLetters (c.emphasiseA ? static_cast<juce::LookAndFeel&> (ab) : ba, c.enabled);
        ASSERT_EQ (letters.size(), 2u);
        EXPECT_EQ (letters[0].colour, c.a) << c.emphasiseA << c.enabled;
        EXPECT_EQ (letters[1].colour, c.b) << c.emphasiseA << c.enabled;
    }
}
