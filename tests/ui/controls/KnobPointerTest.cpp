/*
 * Checks the wedge that points out a knob's value by recording path fills rather than comparing
 * pixels. The helper paints one pointer and returns its fills in drawing order: the shadow at
 * index 0, the white wedge at index 1. The tests read colours and bounds from those two, or expect
 * an empty list where nothing may be drawn.
 */
#include <gtest/gtest.h>

#include "support/RecordingRenderer.h"
#include "ui/controls/KnobPointer.h"

namespace
{
std::vector<testsupport::RecordingRenderer::Operation> paintPointer (int w, int h, float value, float scale)
{
    // The recording is at least one pixel each way, while drawKnobPointer still gets the true
    // size, so a zero size is tested as it is.
    testsupport::Recording r (std::max (1, w), std::max (1, h));
    drawKnobPointer (r.g, w, h, value, scale);
    return r.renderer.ofKind (testsupport::RecordingRenderer::Kind::fillPath);
}
} // namespace

TEST (KnobPointer, SmallKnobsGetAWiderWedgeLargeOnesTheirOwnAngle)
{
    struct Case
    {
        int w, h;
        float centreX, rimWidth;
    };
    // Radius 20: a half-width of about 2/20 radians; radius 60: 0.048 radians.
    const Case cases[] = {
        { 40, 40, 20.0f, 2.0f * 20.0f * std::sin (0.1f) },
        { 120, 120, 60.0f, 2.0f * 60.0f * std::sin (0.048f) },
        { 100, 40, 50.0f, 2.0f * 20.0f * std::sin (0.1f) }, // centred in a wide area
    };
    for (const auto& c : cases)
    {
        // Value 0.5 points straight up, so the wedge is as wide as its chord at the rim: for
        // radius 20, 2 * 20 * sin (0.1), about 3.99 pixels.
        const auto fills = paintPointer (c.w, c.h, 0.5f, 1.0f);
        ASSERT_EQ (fills.size(), 2u);
        const auto wedge = fills[1].bounds;
        EXPECT_TRUE (fills[1].isColour (juce::Colours::white));
        EXPECT_NEAR (wedge.getCentreX(), c.centreX, 0.01f);
        EXPECT_NEAR (wedge.getWidth(), c.rimWidth, 0.03f);
        EXPECT_NEAR (wedge.getY(), 0.0f, 0.01f);
    }
}

TEST (KnobPointer, TheShadowFallsOneScaledPixelDownAndRight)
{
    for (const float scale : { 1.0f, 1.25f, 1.5f })
    {
        const auto fills = paintPointer (60, 60, 0.2f, scale);
        ASSERT_EQ (fills.size(), 2u);
        EXPECT_TRUE (fills[0].isColour (juce::Colour (0x25000000)));
        EXPECT_EQ (fills[0].bounds, fills[1].bounds.translated (scale, scale));
    }
}

TEST (KnobPointer, ValuesOutsideTheSweepStopAtItsEndsAndNoSizeDrawsNothing)
{
    EXPECT_EQ (paintPointer (60, 60, 1.7f, 1.0f)[1].bounds, paintPointer (60, 60, 1.0f, 1.0f)[1].bounds);
    EXPECT_EQ (paintPointer (60, 60, -3.0f, 1.0f)[1].bounds, paintPointer (60, 60, 0.0f, 1.0f)[1].bounds);
    EXPECT_TRUE (paintPointer (0, 40, 0.5f, 1.0f).empty());
    // Comparisons with NaN are false, so a plain clamp may let it through; it must draw nothing.
    EXPECT_TRUE (paintPointer (60, 60, std::numeric_limits<float>::quiet_NaN(), 1.0f).empty());
}
