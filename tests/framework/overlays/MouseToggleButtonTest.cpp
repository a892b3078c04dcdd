/*
 * Paints a toggle button and a small marker and compares the results with fixed positions and
 * colours. The button is drawn into a recording renderer, whose text and path calls are then read
 * back. The marker is drawn into an image instead, and single pixels of it are sampled.
 */
#include <gtest/gtest.h>

#include "framework/overlays/MenuMarker.h"
#include "framework/overlays/MouseToggleButton.h"
#include "support/ComponentPainter.h"
#include "support/RecordedText.h"

namespace
{
using testsupport::Recording;
using Kind = testsupport::RecordingRenderer::Kind;

// At 200 x 60 the captions sit on baselines 19 (white) and 20 (black), the left one
// ending at x 60 and the right one starting at x 140, in a font 15 high; ticking swaps them.
TEST (MouseToggleButtonTest, CaptionsAroundTheMouseSwapWithTheState)
{
    for (bool ticked : { true, false })
    {
        MouseToggleButton button;
        button.setBounds (0, 0, 200, 60);
        button.setToggleState (ticked, juce::dontSendNotification);
        Recording r (200, 60);
        button.paintButton (r.g, false, false);

        const auto texts = testsupport::recordedTexts (r.renderer, "ContinuousStepped");
        ASSERT_EQ (texts.size(), 4u);
        const juce::String left = ticked ? "Continuous" : "Stepped", right = ticked ? "Stepped" : "Continuous";

        // The order of the recorded texts matters: left and right on the upper baseline come
        // first, then left and right on the lower one. So i = 2 is the left caption at y 20.
        for (size_t i = 0; i < 4; ++i)
        {
            const bool isLeft = i % 2 == 0;
            EXPECT_EQ (texts[i].text, isLeft ? left : right);
            EXPECT_FLOAT_EQ (texts[i].origin.y, i < 2 ? 19.0f : 20.0f);
            EXPECT_FLOAT_EQ (texts[i].fontHeight, 15.0f);
            if (isLeft)
                EXPECT_NEAR (texts[i].right, 60.0f, 0.5f);
            else
                EXPECT_FLOAT_EQ (texts[i].origin.x, 140.0f);
        }

        const auto paths = r.renderer.ofKind (Kind::fillPath);
        ASSERT_EQ (paths.size(), 1u);
        EXPECT_TRUE (paths[0].isColour (juce::Colour (0xff202020)));
        const auto outline = paths[0].bounds;
        EXPECT_GE (outline.getX(), 40.0f);
        EXPECT_LE (outline.getRight(), 160.0f);
        EXPECT_NEAR (outline.getHeight(), 60.0f, 0.5f);
        EXPECT_NEAR (outline.getCentreX(), 100.0f, 0.5f);
    }
}

TEST (MouseToggleButtonTest, MarkerIsABlueDiscWithAWhiteMark)
{
    MenuMarker marker;
    marker.setBounds (0, 0, 21, 21);
    const auto image = testsupport::paintComponent (marker);
    EXPECT_EQ (image.getPixelAt (3, 10), juce::Colour (0xff0084f2));
    // The corner lies outside the disc: its pixel centre is about 14.1 from the middle at (10.5,
    // 10.5), while a disc in a 21 pixel square reaches at most 10.5.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0);
    EXPECT_EQ (image.getPixelAt (10, 7), juce::Colours::white) << "the mark";
}
} // namespace
