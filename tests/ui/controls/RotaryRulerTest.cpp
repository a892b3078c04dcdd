/*
 * Checks the ruler around a rotary control: its circle, its ticks, the marks at its ends and at
 * the marker, and the band. Painting is recorded as path fills in a fixed order, which the tests
 * use as indices: tick shadow, ticks, mark shadow, marks, and the band if it is on. Geometry is
 * read straight from the ruler's fields after setSize.
 */
#include <gtest/gtest.h>

#include "support/RecordingRenderer.h"
#include "ui/controls/RotaryRuler.h"

namespace
{
using Kind = testsupport::RecordingRenderer::Kind;

// The path fills of one paint of the ruler.
std::vector<testsupport::RecordingRenderer::Operation> paintRuler (RotaryRuler& ruler)
{
    // An unsized ruler gets a one pixel recording, so that its paint can still be called.
    testsupport::Recording r (std::max (1, ruler.getWidth()), std::max (1, ruler.getHeight()));
    ruler.paint (r.g);
    return r.renderer.ofKind (Kind::fillPath);
}
} // namespace

TEST (RotaryRuler, TheScaleIsCentredInTheLargestSquare)
{
    struct Case
    {
        int w, h;
        float x, size;
    };
    // In the wide area the circle starts a quarter pixel right of the plain (80 - 60) / 2 = 10. In
    // the tall one it stays at the top.
    const Case cases[] = { { 60, 60, 0.0f, 60.0f }, { 80, 60, 10.25f, 60.0f }, { 60, 80, 0.0f, 60.0f } };
    for (const auto& c : cases)
    {
        RotaryRuler ruler;
        ruler.setSize (c.w, c.h);
        EXPECT_FLOAT_EQ (ruler.circleX, c.x);
        EXPECT_FLOAT_EQ (ruler.circleY, 0.0f);
        EXPECT_FLOAT_EQ (ruler.circleSize, c.size);
    }
}

TEST (RotaryRuler, PaintsTicksAndMarksWithTheirShadowsAndTheBandLast)
{
    for (const float scale : { 1.0f, 1.5f })
    {
        RotaryRuler ruler;
        ruler.scale = scale;
        ruler.bandOn = true;
        ruler.setSize (90, 90);
        const auto fills = paintRuler (ruler);

        // Ticks: shadow and ticks; marks: shadow and marks; band.
        ASSERT_EQ (fills.size(), 5u);
        EXPECT_EQ (fills[0].bounds, fills[1].bounds.translated (scale, scale));
        EXPECT_EQ (fills[2].bounds, fills[3].bounds.translated (scale, scale));
        EXPECT_TRUE (fills[2].isColour (ruler.shadowColour));
        EXPECT_TRUE (fills[3].isColour (ruler.tickColour));
        EXPECT_TRUE (fills[4].isColour (juce::Colour (0x44000000)));
        // The ticks reach the top of the circle; the end marks stand out of it by half a pixel.
        EXPECT_NEAR (fills[1].bounds.getY(), 0.0f, 0.05f);
        // The end marks sit at 132 degrees either side of the top, in the lower half of the
        // circle. A mark at the top would pull these bounds up to about 0.
        EXPECT_GT (fills[3].bounds.getY(), 40.0f);
    }
}

TEST (RotaryRuler, TheTicksFadeByMode)
{
    struct Case
    {
        int mode;
        int leftAlpha, rightAlpha; // -1: a plain colour
    };
    const Case cases[] = { { 0, 22, 0xdd }, { 1, 0xdd, 22 }, { 2, -1, -1 } };
    for (const auto& c : cases)
    {
        RotaryRuler ruler;
        ruler.fadeMode = c.mode;
        ruler.setSize (60, 60);
        // Index 1 is the ticks; index 0 is their shadow.
        const auto ticks = paintRuler (ruler)[1].fill;
        if (c.leftAlpha < 0)
        {
            EXPECT_TRUE (ticks.isColour());
            continue;
        }
        ASSERT_TRUE (ticks.isGradient());
        EXPECT_EQ (ticks.gradient->getColour (0).getAlpha(), c.leftAlpha);
        EXPECT_EQ (ticks.gradient->getColour (1).getAlpha(), c.rightAlpha);
        EXPECT_FLOAT_EQ (ticks.gradient->point1.x, 0.0f);
        EXPECT_FLOAT_EQ (ticks.gradient->point2.x, 60.0f);
    }
}

TEST (RotaryRuler, TheMarkerSitsAtItsPlaceWithinTheDisplayRange)
{
    struct Case
    {
        float low, high, marker, angle;
        bool markAtTop;
    };
    // The angle is -132 + 264 * (marker - low) / (high - low). For 0.4 in 0.2 to 0.6 that is half
    // the sweep, so 0. It is not clamped: -1 in 0 to 1 gives -396.
    const Case cases[] = {
        { 0.0f, 1.0f, 0.5f, 0.0f, true },
        { 0.2f, 0.6f, 0.4f, 0.0f, true },
        { 0.2f, 0.6f, 0.6f, 132.0f, false },
        { 0.0f, 1.0f, -1.0f, -396.0f, false }, // no marker
        { 0.5f, 0.5f, 0.5f, -132.0f, false },  // a range of one point: the start, not a division by zero
    };
    for (const auto& c : cases)
    {
        RotaryRuler ruler;
        ruler.low = c.low;
        ruler.high = c.high;
        ruler.marker = c.marker;
        ruler.setSize (60, 60);
        EXPECT_NEAR (ruler.angleOf (c.marker), c.angle, 1.0e-3);

        const auto marks = paintRuler (ruler)[3].bounds;
        // Without this check a NaN would pass the next one wherever markAtTop is false, because
        // NaN < 1 is false.
        EXPECT_TRUE (std::isfinite (marks.getY()));
        EXPECT_EQ (marks.getY() < 1.0f, c.markAtTop);
    }
}

TEST (RotaryRuler, NothingIsDrawnWithoutSizeOrTicksWithoutACount)
{
    RotaryRuler empty;
    EXPECT_TRUE (paintRuler (empty).empty());

    RotaryRuler noTicks;
    noTicks.tickCount = 0;
    noTicks.setSize (60, 60);
    // With no ticks their shadow goes too, which leaves the mark shadow and the marks; the band is
    // off by default.
    EXPECT_EQ (paintRuler (noTicks).size(), 2u); // the end marks only
}
