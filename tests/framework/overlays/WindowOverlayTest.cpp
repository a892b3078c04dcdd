/*
 * Checks an overlay by what it paints, how often it lays itself out and which glyphs it draws.
 * Pixel tests compare a painted image with colours blended here from the panel colour. Text tests
 * draw into a Recording and read its glyph operations back in drawing order. Shadowed text comes
 * as two equal passes, the white copy first and the text itself second, so these tests split the
 * glyph list in half.
 */
#include <gtest/gtest.h>

#include "framework/overlays/WindowOverlay.h"
#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "ui/foundations/EmbeddedFonts.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

namespace
{
// The opaque ground on which every expected pixel colour is blended.
const juce::Colour panel (0xffeeeeee);

// The top byte of the argument is the alpha: 0x55000000 is black at 85 of 255, which leaves about
// two thirds of the panel's brightness.
juce::Colour shadowOver (juce::uint32 shadow) { return panel.overlaidWith (juce::Colour (shadow)); }

// Exposes what the base keeps to itself and counts its layouts.
struct ProbeOverlay : WindowOverlay
{
    ProbeOverlay() : WindowOverlay ("PROBE") {}

    // Counts calls to resized from whatever source, so a test that sets a size counts that layout
    // too.
    void resized() override
    {
        WindowOverlay::resized();
        ++layouts;
    }

    int layouts = 0;
    using WindowOverlay::buttonLookAndFeel;
    using WindowOverlay::symbolLookAndFeel;
};

// The glyph baselines of the last pass of a shadowed drawing, in drawing order.
std::vector<float> baselinesOf (const std::vector<testsupport::RecordingRenderer::Operation>& glyphs)
{
    // Compares each glyph only with the line before it, so 40, 40, 57, 57 gives two baselines,
    // while a return to 40 would count as a third.
    std::vector<float> ys;
    for (const auto& glyph : glyphs)
        if (ys.empty() || ys.back() != glyph.glyphOrigin.y)
            ys.push_back (glyph.glyphOrigin.y);
    return ys;
}
} // namespace

TEST (WindowOverlay, ThePanelHasFourShadowLinesAtScaleOneAndFiveOneInOtherwise)
{
    for (float scale : testsupport::uiScales)
    {
        SCOPED_TRACE (scale);
        ProbeOverlay overlay;
        overlay.setSize (200, 40);
        overlay.setScale (scale);
        const auto image = testsupport::paintComponent (overlay);
        // The order matters: the shadow darkens the panel first, and the nearly opaque white then
        // lies on top of it.
        const auto highlight = shadowOver (0x99000000).overlaidWith (juce::Colour (0xeeffffff));

        if (scale == 1.0f)
        {
            testsupport::expectPixels (image, { { 0, 0, highlight },
                                                { 0, 1, shadowOver (0x55000000) },
                                                { 0, 2, shadowOver (0x22000000) },
                                                { 50, 3, shadowOver (0x11000000) },
                                                { 50, 4, panel },
                                                { 50, 30, panel } });
        }
        else
        {
            // At these scales column 0 lies outside the shadow: its top pixel is white over the
            // bare panel and the pixels below are plain, while column 1 already shows the shadow.
            testsupport::expectPixels (image, { { 0, 0, panel.overlaidWith (juce::Colour (0xeeffffff)) },
                                                { 1, 0, highlight },
                                                { 0, 1, panel },
                                                { 0, 4, panel },
                                                { 1, 1, shadowOver (0x50000000) },
                                                { 50, 2, shadowOver (0x20000000) },
                                                { 50, 3, shadowOver (0x10000000) },
                                                { 50, 4, shadowOver (0x09000000) },
                                                { 50, 5, panel } });
        }
    }
}

TEST (WindowOverlay, AnEqualScaleLaysNothingOutButStillScalesTheLooks)
{
    ProbeOverlay overlay;
    overlay.setScale (1.25f);
    EXPECT_EQ (overlay.layouts, 1);

    // Wrong values are put in by hand, so only the second setScale can bring both looks back to
    // 1.25, and the unchanged count shows that it did so without a layout.
    overlay.buttonLookAndFeel.scale = 3.0f;
    overlay.symbolLookAndFeel.scale = 3.0f;
    overlay.setScale (1.25f);
    EXPECT_EQ (overlay.layouts, 1);
    EXPECT_EQ (overlay.buttonLookAndFeel.scale, 1.25f);
    EXPECT_EQ (overlay.symbolLookAndFeel.scale, 1.25f);
}

TEST (AbstractOverlay, ALabelHasAWhiteCopyBelowAndEndsInAnEllipsisWhenTooLong)
{
    ProbeOverlay overlay;
    Recording r (300, 60);
    overlay.drawShadowedLabel (r.g, "A preset name far too long for its little box", 10, 20, 120, 20, 14.0f, false, 33,
                               true, juce::Colours::black);

    const auto glyphs = r.renderer.ofKind (Kind::glyph);
    ASSERT_FALSE (glyphs.empty());
    ASSERT_EQ (glyphs.size() % 2, 0u);
    const auto half = glyphs.size() / 2;
    EXPECT_TRUE (glyphs.front().isColour (juce::Colour (0x7fffffff)));
    EXPECT_TRUE (glyphs.back().isColour (juce::Colours::black));
    // Each pass starts with the same glyph, so the first glyphs of the two halves show the offset:
    // y grows downwards, and the copy lies one pixel lower.
    EXPECT_FLOAT_EQ (glyphs.front().glyphOrigin.y, glyphs[half].glyphOrigin.y + 1.0f);

    // Glyph numbers depend on the font, so the full stop is looked up in the font and height of
    // the label; the ellipsis is expected as three of them.
    juce::Array<int> dot;
    juce::Array<float> offsets;
    makeRegularFont (14.0f).getGlyphPositions (".", dot, offsets);
    ASSERT_FALSE (dot.isEmpty());
    for (size_t i = glyphs.size() - 3; i < glyphs.size(); ++i)
        EXPECT_EQ (glyphs[i].glyph, dot[0]);
    // The box starts at x 10 and is 120 wide, so its right edge is 130.
    EXPECT_LE (glyphs.back().bounds.getRight(), 130.0f);

    // Without its own colour the text is a faint black.
    Recording plain (300, 60);
    // Red is passed on purpose: with the flag before it false, the colour must have no effect.
    overlay.drawShadowedLabel (plain.g, "Short", 10, 20, 120, 20, 14.0f, true, 33, false, juce::Colours::red);
    EXPECT_TRUE (plain.renderer.ofKind (Kind::glyph).back().isColour (juce::Colour (0x55000000)));
}

TEST (AbstractOverlay, AParagraphWrapsAtItsWidthAndKeepsItsLineBreaks)
{
    for (float scale : testsupport::uiScales)
    {
        ProbeOverlay overlay;
        overlay.setScale (scale);
        const auto lines = [&] (const juce::String& text, int width)
        {
            Recording r (800, 300);
            overlay.drawShadowedText (r.g, text, 10, 40, width, juce::Colours::black);
            const auto glyphs = r.renderer.ofKind (Kind::glyph);
            const std::vector<testsupport::RecordingRenderer::Operation> black (glyphs.begin() + (long) glyphs.size() / 2,
                                                                                glyphs.end());
            // The y argument is the first baseline itself, and the copy stays one pixel below it
            // at each scale, although the font height grows with the scale.
            EXPECT_FLOAT_EQ (black.front().glyphOrigin.y, 40.0f) << scale;
            EXPECT_FLOAT_EQ (glyphs.front().glyphOrigin.y, 41.0f) << scale;
            EXPECT_FLOAT_EQ (black.front().font.getHeight(), 14.0f * scale);
            return baselinesOf (black).size();
        };

        EXPECT_EQ (lines ("one line of text", 700), 1u) << scale;
        EXPECT_EQ (lines ("first sentence.\nsecond sentence.", 700), 2u) << scale;
        // Only a lower bound, as the number of wrapped lines may change with the scaled font.
        EXPECT_GE (lines ("a sentence long enough to be wrapped in a narrow column", 120), 3u) << scale;
    }
}
