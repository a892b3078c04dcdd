/*
 * Checks the panel behind the meters: where its backdrop child sits, which layers the backdrop
 * paints and how it reacts to being disabled or very small. The backdrop is painted into a
 * recording renderer, whose path fills are the rounded layers and whose rectangle fills in one
 * dark colour are the shadow. The panel hands its scale and size on to the backdrop, which is
 * buffered to an image, so a changed look needs a repaint.
 */
#include <gtest/gtest.h>

#include "product/widgets/MainMeterBackground.h"
#include "support/RecordingRenderer.h"
#include "support/RepaintRecorder.h"

using testsupport::RecordingRenderer;

namespace
{
// The colours of the rounded layers in drawing order: a plain colour, or a gradient's
// top colour.
std::vector<juce::Colour> layerColours (const RecordingRenderer& renderer)
{
    std::vector<juce::Colour> colours;
    for (const auto& op : renderer.ofKind (RecordingRenderer::Kind::fillPath))
        colours.push_back (op.fill.isGradient() ? op.fill.gradient->getColour (0) : op.fill.colour);
    return colours;
}

// The sunken centre is the shadow of (6, 6, w - 12, h - 12): a fill in the shadow's colour
// through the blurred shape.
int shadowFills (const RecordingRenderer& renderer)
{
    int fills = 0;
    for (const auto& op : renderer.ofKind (RecordingRenderer::Kind::fillRect))
        fills += op.isColour (juce::Colour (0xff0b0b0b)) ? 1 : 0;
    return fills;
}
} // namespace

TEST (MainMeterBackground, BackdropIsTheBottomChildSizedToThePanel)
{
    MainMeterBackground panel;
    juce::Component meter;
    // The meter joins the panel so that index 0 below proves the backdrop lies under a child added
    // later.
    panel.addAndMakeVisible (meter);
    panel.setScale (1.25f);
    panel.setBounds (0, 0, 473, 545);

    EXPECT_EQ (panel.getIndexOfChildComponent (&panel.background), 0);
    EXPECT_TRUE (panel.background.isVisible());
    EXPECT_EQ (panel.background.getBounds(), panel.getLocalBounds());
    EXPECT_EQ (panel.background.scale, 1.25f);
    EXPECT_EQ (panel.background.lookAndFeel.scale, 1.25f);
    EXPECT_NE (panel.background.getCachedComponentImage(), nullptr) << "buffered to an image";
    // Both start as true, so the check below shows that the call really wrote false.
    bool self = true, children = true;
    panel.background.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self) << "clicks between the meters pass through";
}

TEST (MainMeterBackground, LayersAtTheirRectanglesAndColours)
{
    for (float s : { 1.0f, 1.5f })
    {
        MainMeterBackground::Background backdrop;
        backdrop.setScale (s);
        backdrop.setSize (378, 436);
        testsupport::Recording r (378, 436);
        backdrop.paint (r.g);

        const auto paths = r.renderer.ofKind (RecordingRenderer::Kind::fillPath);
        // Ends the test on a wrong count, as the loop and paths[5] rely on seven entries.
        ASSERT_EQ (paths.size(), 7u);
        const float w = 378, h = 436;
        // The first five layers have fixed pixel insets, while the last two grow with the scale:
        // at 1.5 the last one is 6, 6, 366, 424.
        const juce::Rectangle<float> expected[] = {
            { 0, 0, w, h }, { 2, 2, w - 3, h - 3 }, { 1, 1, w - 3, h - 3 }, { 2, 2, w - 4, h - 4 }, { 3, 3, w - 6, h - 6 },
            { 3 * s, 3 * s, w - 8 * s, h - 7 * s }, { 4 * s, 4 * s, w - 8 * s, h - 8 * s },
        };
        for (size_t i = 0; i < paths.size(); ++i)
            EXPECT_EQ (paths[i].bounds, expected[i]) << "layer " << i + 1 << " at " << s;
        EXPECT_TRUE (paths[5].fill.isGradient());
        EXPECT_EQ (paths[5].fill.gradient->getColour (1), juce::Colour (0xff252525));

        EXPECT_EQ (shadowFills (r.renderer), 1);
    }
}

TEST (MainMeterBackground, DisabledPanelFadesEveryLayerToThreeTenths)
{
    juce::Component parent;
    MainMeterBackground panel;
    parent.addAndMakeVisible (panel);
    panel.setSize (378, 436);

    auto& repaints = testsupport::recordRepaints (panel.background);
    // Disabling the parent reaches the backdrop through the panel. Without a repaint its cached
    // image would keep the full-strength colours.
    parent.setEnabled (false);
    EXPECT_EQ (repaints.wholeRepaints, 1) << "the buffered image is drawn afresh";

    testsupport::Recording r (378, 436);
    panel.background.paint (r.g);
    // 255 * 0.3 = 76.5 is cut to 76, or 0x4c. The first layer ends at 0x0e, so it is translucent
    // even when enabled.
    const std::vector<juce::Colour> expected = {
        juce::Colour (0x0e0c0c0c), juce::Colour (0x4c333333), juce::Colour (0x4c282828), juce::Colour (0x4c181818),
        juce::Colour (0x4c1f1f1f), juce::Colour (0x4c404040), juce::Colour (0x4c222222),
    };
    EXPECT_EQ (layerColours (r.renderer), expected);
}

TEST (MainMeterBackground, NarrowBackdropDrawsNoShadowAndNoNegativeLayers)
{
    MainMeterBackground::Background backdrop;
    // At this size the shadow's rectangle would be -2 x -7, and the fifth layer's formula gives 4
    // x -1.
    backdrop.setSize (10, 5);
    testsupport::Recording r (10, 5);
    backdrop.paint (r.g);
    EXPECT_EQ (shadowFills (r.renderer), 0);
    for (const auto& op : r.renderer.ofKind (RecordingRenderer::Kind::fillPath))
        EXPECT_GE (op.bounds.getWidth(), 0.0f);
}
