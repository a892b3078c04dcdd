/*
 * Paints the popup frame at each UI scale and samples the panel, the corner and the shadow below
 * it, then checks the rounding helper that both the frame and its callers measure with.
 */
#include <gtest/gtest.h>

#include "product/widgets/PopupFrame.h"
#include "support/ComponentPainter.h"

namespace
{
TEST (PopupFrame, DarkPanelInsideASoftShadow)
{
    for (float s : testsupport::uiScales)
    {
        const int w = scaledLength (260.0f, s), h = scaledLength (128.0f, s), a = scaledLength (4.0f, s);
        const auto image = testsupport::paintInto (w, h, [&] (juce::Graphics& g) { paintPopupFrame (g, w, h, s); });
        SCOPED_TRACE (s);
        // The centre and a point just inside the left edge have to be panel; the outermost corner
        // stays fully clear.
        testsupport::expectPixels (image, { { w / 2, h / 2, juce::Colour (0xff343434) },
                                            { a + 10, h / 3, juce::Colour (0xff343434) },
                                            { 0, 0, juce::Colours::transparentBlack } });
        // Below the raised panel only the shadow shows: black, part transparent.
        const auto shadow = image.getPixelAt (w / 2, h - a - 1);
        EXPECT_GT (shadow.getAlpha(), 0);
        EXPECT_LT (shadow.getAlpha(), 0x80);
        EXPECT_EQ (shadow.getRed(), 0);
    }
}

TEST (PopupFrame, ScaledLengthsTakeTheIntegerPartOfTheRoundedUpLength)
{
    // The results match adding 0.5 and cutting towards zero: 37.5 gives 38, -1.5 gives -1, but
    // -1.25 becomes -0.75 and gives 0.
    const struct
    {
        float n, s;
        int length;
    } cases[] { { 30, 1.25f, 38 }, { 2, 1.25f, 3 }, { 12, 1.25f, 15 }, { 255, 1.5f, 383 }, { 0, 1.5f, 0 }, { -1, 1.5f, -1 }, { -1, 1.25f, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ (scaledLength (c.n, c.s), c.length) << c.n << " at " << c.s;
}
} // namespace
