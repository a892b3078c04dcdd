/*
 * Checks that drawIcon fits a square icon into a given area. A new look draws into a 60 by 60
 * recording, which must then hold a single path fill with the expected bounds, the colour set on
 * the context beforehand and non-zero winding.
 */
#include <gtest/gtest.h>

#include "support/RecordingRenderer.h"
#include "ui/lookandfeel/LookAndFeelMicroscopeIconButton.h"

using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

TEST (LookAndFeelMicroscopeIconButton, TheIconIsScaledToFitItsAreaCentredInTheCurrentColour)
{
    // The shorter side sets the size: 40 by 20 gives 20, starting at 10 + (40 - 20) / 2 = 20
    // across.
    const struct { juce::Rectangle<int> area; juce::Rectangle<float> drawn; } cases[] = {
        { { 10, 10, 40, 40 }, { 10, 10, 40, 40 } }, // 40 / 512
        { { 10, 10, 40, 20 }, { 20, 10, 20, 20 } }, // 20 / 512, centred across
        { { 10, 10, 20, 40 }, { 10, 20, 20, 20 } }, // centred down
    };

    for (auto c : cases)
    {
        LookAndFeelMicroscopeIconButton lf;
        Recording r (60, 60);
        r.g.setColour (juce::Colours::orange);
        lf.drawIcon (r.g, c.area);

        auto paths = r.renderer.ofKind (Kind::fillPath);
        ASSERT_EQ (paths.size(), 1u);
        const auto b = paths[0].bounds;
        EXPECT_NEAR (b.getX(), c.drawn.getX(), 1e-3f);
        EXPECT_NEAR (b.getY(), c.drawn.getY(), 1e-3f);
        EXPECT_NEAR (b.getWidth(), c.drawn.getWidth(), 1e-3f);
        EXPECT_NEAR (b.getHeight(), c.drawn.getHeight(), 1e-3f);
        EXPECT_TRUE (paths[0].isColour (juce::Colours::orange));
        EXPECT_TRUE (paths[0].path.isUsingNonZeroWinding());
    }
}
