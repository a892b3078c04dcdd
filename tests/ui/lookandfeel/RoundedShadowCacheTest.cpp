#include <gtest/gtest.h>

#include "support/ComponentPainter.h"
#include "ui/lookandfeel/RoundedShadowCache.h"

namespace
{
int differingPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> within, int tolerance = 0)
{
    int count = 0;
    for (int y = within.getY(); y < within.getBottom(); ++y)
        for (int x = within.getX(); x < within.getRight(); ++x)
            count += testsupport::coloursClose (a.getPixelAt (x, y), b.getPixelAt (x, y), tolerance) ? 0 : 1;
    return count;
}
} // namespace

TEST (RoundedShadowCache, DrawsWhatTheBlurOfTheWholeShapeDraws)
{
    struct Case
    {
        juce::Rectangle<float> box;
        float corner;
        int radius;
        juce::Point<int> offset;
    };
    const Case cases[] = {
        { { 2.5f, 1.5f, 93.0f, 22.0f }, 6.0f, 2, { 1, 2 } },
        { { 3.5f, 4.0f, 90.0f, 17.5f }, 6.0f, 2, { 1, 1 } },
        { { 10.0f, 10.0f, 40.0f, 40.0f }, 20.0f, 4, { -3, 5 } },
        { { 20.0f, 20.0f, 0.0f, 0.0f }, 6.0f, 2, { 0, 0 } }, // an empty box blurs to nothing
    };
    RoundedShadowCache cache;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.box.toString());
        const auto colour = juce::Colour (0x26000000);
        juce::Path shape;
        shape.addRoundedRectangle (c.box, c.corner);
        const juce::DropShadow shadow (colour, c.radius, c.offset);
        const auto direct = testsupport::paintInto (120, 60, [&] (juce::Graphics& g) { shadow.drawForPath (g, shape); }, juce::Colours::white);
        for (int pass = 0; pass < 2; ++pass) // blurred, then kept
        {
            const auto cached = testsupport::paintInto (120, 60, [&] (juce::Graphics& g) { cache.draw (g, shadow, c.box, c.corner); },
                                                        juce::Colours::white);
            EXPECT_EQ (differingPixels (direct, cached, direct.getBounds()), 0) << "pass " << pass;
        }

        // A kept shadow takes the colour it is drawn with.
        const juce::DropShadow red (juce::Colours::red.withAlpha (0.5f), c.radius, c.offset);
        const auto redDirect = testsupport::paintInto (120, 60, [&] (juce::Graphics& g) { red.drawForPath (g, shape); });
        const auto redCached = testsupport::paintInto (120, 60, [&] (juce::Graphics& g) { cache.draw (g, red, c.box, c.corner); });
        EXPECT_EQ (differingPixels (redDirect, redCached, redDirect.getBounds()), 0);
    }
}

TEST (RoundedShadowCache, APartialRepaintShowsThePixelsOfTheWholeOne)
{
    // juce::DropShadow blurs only what the clip reaches, so near the clip's edge its pixels
    // change with the repainted area; a shadow drawn from the cache does not (the renderer
    // fills the clip's first column one level lighter, whatever it draws).
    RoundedShadowCache cache;
    const juce::DropShadow shadow (juce::Colours::black, 2, { 1, 2 });
    const juce::Rectangle<float> box (2.5f, 1.5f, 93.0f, 22.0f);
    const auto whole = testsupport::paintInto (100, 30, [&] (juce::Graphics& g) { cache.draw (g, shadow, box, 6.0f); });
    const juce::Rectangle<int> clip (30, 0, 20, 30);
    const auto part = testsupport::paintInto (100, 30, [&] (juce::Graphics& g) {
        g.reduceClipRegion (clip);
        cache.draw (g, shadow, box, 6.0f);
    });
    EXPECT_EQ (differingPixels (whole, part, clip, 1), 0);
}
