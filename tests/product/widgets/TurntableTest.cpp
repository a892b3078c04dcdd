/*
 * Checks a turntable view built from stacked layers: its layout, its mouse and caching setup, its
 * repaints and its painted pixels. Each test builds its own view, applies a scale or bounds, then
 * reads the public child components directly. Layout is compared with fixed rectangles, while the
 * playhead mark is compared with the ring the disc itself reports. The last test renders the view
 * and samples a few pixels at positions given as fractions of the image.
 */
#include <gtest/gtest.h>

#include "product/widgets/Turntable.h"
#include "support/RepaintRecorder.h"
#include "support/ComponentPainter.h"

TEST (Turntable, ChildrenCoverTheViewAndTheCaptionSitsAtTheBottom)
{
    // The caption's top is 0.88 of the view height and its height a tenth of it: 250 high gives
    // 220 and 25.
    struct Case { float scale; int width, height; juce::Rectangle<int> caption; };
    const Case cases[] = {
        { 1.0f, 432, 200, { 0, 176, 432, 20 } },
        { 1.25f, 540, 250, { 0, 220, 540, 25 } },
        { 1.5f, 648, 300, { 0, 264, 648, 30 } },
    };
    for (const auto& c : cases)
    {
        Turntable t;
        t.setScale (c.scale);
        t.setBounds (0, 0, c.width, c.height);
        // The caption is left out because it covers only a strip, whereas these three layers must
        // fill the whole view.
        for (auto* child : std::initializer_list<ScalableComp*> { &t.background, &t.disc, &t.pin })
        {
            EXPECT_EQ (child->getBounds(), t.getLocalBounds()) << c.scale;
            EXPECT_EQ (child->scale, c.scale);
        }
        EXPECT_EQ (t.caption.getBounds(), c.caption) << c.scale;
    }

    Turntable t;
    // Both start as true, so a false can only come from the calls below. Only the component's own
    // flag is checked.
    bool self = true, children = true;
    t.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    t.caption.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_NE (t.background.getCachedComponentImage(), nullptr);
    EXPECT_NE (t.pin.getCachedComponentImage(), nullptr);
    EXPECT_EQ (t.disc.getCachedComponentImage(), nullptr);
    EXPECT_EQ (t.caption.findColour (juce::Label::textColourId), juce::Colour (0xffffffff));
    EXPECT_EQ (t.caption.getJustificationType(), juce::Justification::centred);
    EXPECT_TRUE (t.caption.getText().isEmpty());
}

TEST (Turntable, ARescaleOrResizeMovesTheMarkWithItsRing)
{
    Turntable t;
    t.setBounds (0, 0, 432, 200);
    t.disc.setPlayheadPosition (false, 200.0f);
    const auto expectOnRing = [&t] (const char* step) {
        // The height is read on each call, so the expected ring follows a resize: the 0.13 term is
        // 26 at height 200 and 39 at height 300.
        const auto ring = t.disc.getRingBounds (200.0f, -TurntableDisc::markLift - 0.13f * (float) t.getHeight());
        EXPECT_FLOAT_EQ (t.disc.getMarkPoint().x, ring.getRight()) << step;
        EXPECT_FLOAT_EQ (t.disc.getMarkPoint().y, ring.getCentreY()) << step;
    };
    expectOnRing ("laid out");
    t.setBounds (0, 0, 648, 300);
    expectOnRing ("resized");

    // The same scale again still repaints every layer.
    auto& disc = testsupport::recordRepaints (t.disc);
    auto& platter = testsupport::recordRepaints (t.background);
    auto& pin = testsupport::recordRepaints (t.pin);
    t.setScale (1.0f);
    // The disc may repaint more than once for one scale call, but the two layers below must
    // repaint exactly once.
    EXPECT_GE (disc.wholeRepaints, 1);
    EXPECT_EQ (platter.wholeRepaints, 1);
    EXPECT_EQ (pin.wholeRepaints, 1);
}

TEST (Turntable, PlatterAndPinArePaintedAtEveryScale)
{
    for (const auto s : testsupport::uiScales)
    {
        Turntable t;
        t.setScale (s);
        t.setBounds (0, 0, juce::roundToInt (432 * s), juce::roundToInt (200 * s));
        t.addToDesktop (0);
        t.setVisible (true);
        const auto image = testsupport::paintComponent (t, juce::Colours::black);
        const auto w = image.getWidth(), h = image.getHeight();
        // Outside the platter stays empty; the side band below the disc is the platter's grey.
        testsupport::expectPixels (image, { { 1, 1, juce::Colours::black }, { w - 2, h - 2, juce::Colours::black } });
        // For a 432 by 200 image this samples column 216, row 90 + 84 + 4 = 178, just under the
        // disc's lower edge.
        const auto side = image.getPixelAt (w / 2, (int) (0.45f * (float) h + 0.84f * (float) h / 2.0f + 0.02f * (float) h));
        EXPECT_GT (side.getBrightness(), 0.1f) << s << " " << side.toDisplayString (true);
        // The spindle's lit side stands out from the dark label centre behind it.
        const auto pinPixel = image.getPixelAt ((int) (0.5f * (float) w - 0.005f * (float) w), (int) (0.45f * (float) h - 5.5f - 0.02f * (float) w));
        // The sample lies up and left of the centre: column 213, row 75 in a 432 by 200 image,
        // after truncation.
        EXPECT_GT (pinPixel.getBrightness(), 0.6f) << s << " " << pinPixel.toDisplayString (true);
        t.removeFromDesktop();
    }
}
