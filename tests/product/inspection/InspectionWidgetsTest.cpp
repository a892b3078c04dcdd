/*
 * Exercises the small widgets of the inspection page one at a time, without a page or a processor.
 * Most tests set a widget up, paint it into an image and compare single pixels, so the expected
 * coordinates follow from the bounds set in the test. Animation is driven by calling step with
 * made-up times, and repaint requests are recorded instead of drawn. Change broadcasts arrive
 * through the message loop, which therefore has to run before they are counted.
 */
#include <gtest/gtest.h>

#include "product/inspection/BackgroundButton.h"
#include "product/inspection/ColourCircle.h"
#include "product/inspection/CutterIllustration.h"
#include "product/inspection/HistogramComponent.h"
#include "product/inspection/HistogramMarker.h"
#include "product/inspection/LightIllustration.h"
#include "support/ComponentPainter.h"
#include "support/RecordingRenderer.h"
#include "support/RepaintRecorder.h"
#include "support/SyntheticMouse.h"

namespace
{
const juce::Colour below { 0xff5f5f5f }, above { 0xffb98ffe };

// The width of 336 leaves a scale of 320 pixels between margins of 8, so a value v sits at x = 8 +
// 320 v: 0.25 at 88, 0.5 at 168, 0.75 at 248.
HistogramMarker& markerOn (HistogramMarker& marker)
{
    marker.setBounds (0, 0, 336, 20);
    marker.setBelowColour (below);
    marker.setAboveColour (above);
    return marker;
}

struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++changes; }
    int changes = 0;
};
} // namespace

TEST (HistogramMarker, TheThresholdSplitsTheScaleAndTheEndTicks)
{
    struct Case
    {
        const char* name;
        float threshold;
        juce::Colour leftTick, line25, line75, rightTick;
    };
    // An unset threshold of -1 paints like 0, with the whole scale above. At 0.5 the line at 0.25
    // is below and the one at 0.75 above. At 1 even the right end tick takes the below colour.
    const Case cases[] = {
        { "fresh", -1.0f, above, above, above, above },
        { "at 0", 0.0f, above, above, above, above },
        { "in the middle", 0.5f, below, below, above, above },
        { "at 1", 1.0f, below, below, below, below },
    };
    for (const auto& c : cases)
    {
        HistogramMarker marker;
        markerOn (marker).setThreshold (c.threshold);
        const auto image = testsupport::paintComponent (marker);
        testsupport::expectPixels (image, { { 8, 3, c.leftTick }, { 8 + 80, 0, c.line25 }, { 8 + 240, 0, c.line75 }, { 327, 3, c.rightTick } });
    }
}

TEST (HistogramMarker, TheValueArrowGlidesOnTheTimerAndStopsWhenSettled)
{
    HistogramMarker marker;
    markerOn (marker).setThreshold (0.5f);
    // Recording starts after the set-up, so the repaints caused by bounds, colours and threshold
    // are not in the list.
    auto& repaints = testsupport::recordRepaints (marker);

    marker.setValue (0.5f);
    EXPECT_EQ (marker.position.target, 0.5);
    EXPECT_TRUE (repaints.areas.empty()) << "the timer animates, the setter does not repaint";
    marker.setValue (0.5f);

    double now = 1000.0;
    marker.step (now);
    EXPECT_NEAR (marker.position.current, 0.2, 1e-12) << "at most 0.2 per tick";
    // The limit of 200 ticks makes a marker that never settles fail the next check instead of
    // hanging the test.
    for (int tick = 0; tick < 200 && std::abs (marker.position.target - marker.position.current) > marker.position.epsilon; ++tick)
        marker.step (now += 33.0);
    EXPECT_NEAR (marker.position.current, 0.5, 1e-5);

    repaints.clear();
    marker.step (now += 33.0);
    EXPECT_TRUE (repaints.areas.empty()) << "a settled marker does not draw";

    // A value on the threshold is drawn in the above colour.
    marker.position.current = 0.5;
    // The glide may stop within epsilon of its target, so the position was set to exactly 0.5 to
    // test the boundary itself.
    const auto image = testsupport::paintComponent (marker);
    testsupport::expectPixels (image, { { 8 + 160, 8, above } });
}

TEST (HistogramComponent, BarsAreColouredByTheZoneWithoutChangingIt)
{
    SeriesHistogram h;
    // With 64 bins over 320 pixels each bin gets 5: a bar of 4 and a gap of 1. So x = 2 is in the
    // first bar, 4 in its gap, 5 in the second bar and 317 in the last.
    h.bins.assign (64, 1.0f);
    h.minimum = 0.0f;
    h.maximum = 1.0f;
    HeatMapZone zone { 0.0f, 0.0f, 0.25f, 0.5f, 0.75f, juce::Colour (0xff101010), juce::Colour (0xff101010), juce::Colour (0xffb98ffe) };

    HistogramComponent histogram;
    histogram.setBounds (0, 0, 320, 50);
    // Without a series nothing is painted, not even a background.
    const auto empty = testsupport::paintComponent (histogram);
    EXPECT_EQ (empty.getPixelAt (2, 40).getAlpha(), 0);

    histogram.series = &h;
    histogram.zone = &zone;
    const auto image = testsupport::paintComponent (histogram);
    testsupport::expectPixels (image, { { 2, 40, juce::Colour (0xff5f5f5f) }, { 4, 40, juce::Colours::transparentBlack },
                                        { 5, 40, juce::Colour (0xff5f5f5f) }, { 317, 40, juce::Colour (0xffb98ffe) } });
    // The zone's 0xff101010 is drawn as 0xff5f5f5f, but that swap happens only while painting; the
    // caller's zone keeps its own colour.
    EXPECT_EQ (zone.normalColour, juce::Colour (0xff101010));
    EXPECT_EQ (HistogramComponent::colourFor (zone, -1.0f), juce::Colour (0xff5f5f5f)) << "cold equals normal";
}

TEST (SmallWidgets, CircleButtonTab)
{
    ColourCircle circle;
    circle.setBounds (0, 0, 10, 10);
    circle.setColour (juce::Colour (0xfffecb8f));
    testsupport::expectPixels (testsupport::paintComponent (circle), { { 5, 5, juce::Colour (0xfffecb8f) }, { 0, 0, juce::Colours::transparentBlack } });

    BackgroundButton tab;
    tab.setBounds (0, 0, 82, 54);
    tab.setToggleState (true, juce::dontSendNotification);
    // Only the top corners are cut away: the top left pixel is clear while the bottom left one is
    // filled.
    testsupport::expectPixels (testsupport::paintComponent (tab),
                               { { 0, 0, juce::Colours::transparentBlack }, { 40, 2, juce::Colour (0xff303030) }, { 0, 53, juce::Colour (0xff303030) } });
}

TEST (LightIllustration, ThePresetMenuAnswerSelectsAndBroadcastsOnlyAChoice)
{
    LightIllustration light;
    ChangeCounter counter;
    light.addChangeListener (&counter);

    // A popup menu answers 0 when it is dismissed, so neither the preset nor the listener may
    // notice. Item numbers start at 1, which makes answer 2 preset index 1.
    LightIllustration::lightMenuResult (0, &light);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (light.colourIndex, 0);
    EXPECT_EQ (counter.changes, 0);

    LightIllustration::lightMenuResult (2, &light);
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (light.colourIndex, 1);
    EXPECT_EQ (counter.changes, 1);
    EXPECT_EQ (light.currentPreset().colourA, juce::Colour (0xfffbe8c2));
    EXPECT_EQ (light.currentPreset().colourB, juce::Colour (0xfffbe8c2));
    EXPECT_EQ (light.currentPreset().name, "Yellow");

    light.setColourIndex (7);
    EXPECT_EQ (light.colourIndex, 2);
    // The counter is destroyed before the light, so it has to be unregistered while both exist.
    light.removeChangeListener (&counter);
}

TEST (LightIllustration, LampsSitOnTheArcAtTheLightAngle)
{
    LightIllustration light;
    light.setBounds (0, 0, 92, 55);
    // At angle 0 the lamps coincide, so a single pixel checks both their place and their drawing
    // order.
    light.setLightAngle (0.0f);
    // Both lamps at the top of the arc, (8 + 38, 47 - 38); lamp A is drawn over lamp B.
    const auto image = testsupport::paintComponent (light);
    testsupport::expectPixels (image, { { 46, 9, juce::Colour (0xfffbe8c2), 30 } });
}

TEST (CutterIllustration, TraceFillsWhereTheStylusWasAndAClickBelowClearsIt)
{
    CutterIllustration cutter;
    cutter.setBounds (0, 0, 342, 216);
    ASSERT_TRUE (cutter.trace.isValid());
    EXPECT_EQ (cutter.trace.getBounds(), juce::Rectangle<int> (0, 0, 100, 60));
    EXPECT_EQ (cutter.traceBox(), juce::Rectangle<int> (144, 187, 100, 60));

    cutter.setGroove (60e-6, -20e-6);
    testsupport::paintComponent (cutter);
    // Counts the trace pixels that are not fully transparent; a cleared trace gives 0.
    auto stamped = [&cutter] {
        int n = 0;
        for (int y = 0; y < cutter.trace.getHeight(); ++y)
            for (int x = 0; x < cutter.trace.getWidth(); ++x)
                n += cutter.trace.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
        return n;
    };
    EXPECT_GT (stamped(), 0);

    cutter.mouseDown (testsupport::mouseEvent (cutter, { 100.0f, 50.0f }));
    EXPECT_GT (stamped(), 0) << "a click in the upper half does nothing";

    auto& repaints = testsupport::recordRepaints (cutter);
    // The component is 216 high, so y = 150 is in the lower half and y = 50 was in the upper.
    cutter.mouseDown (testsupport::mouseEvent (cutter, { 100.0f, 150.0f }));
    EXPECT_EQ (stamped(), 0);
    // The trace box starts at y = 187 and is 60 high, but the component ends at 216, so only 216 -
    // 187 = 29 rows are repainted.
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { { 144, 187, 100, 29 } }));
}
