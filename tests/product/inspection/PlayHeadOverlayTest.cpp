/*
 * Drives a play head overlay by mouse, by wheel and by direct position changes, then checks the
 * time it stores, the line it draws, the areas it repaints and the calls its listener receives.
 * The position changes at once, but the listener hears of it through the message queue, so a test
 * reads the overlay's fields first and pumps the loop before it looks at the recorded calls. Strip
 * supplies an overlay of fixed size with a listener attached; tests about a missing size or an
 * early destruction build their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "product/inspection/PlayHeadOverlay.h"
#include "support/ComponentPainter.h"
#include "support/RepaintRecorder.h"
#include "support/SyntheticMouse.h"

namespace
{
struct Heard : PlayHeadOverlay::Listener
{
    void playHeadPositionChanged (PositionOrigin origin, double seconds) override { calls.push_back ({ origin, seconds }); }
    std::vector<std::pair<PositionOrigin, double>> calls;
};

// Runs the message loop for 20 ms on the calling thread. Without it a queued notification stays
// undelivered and the recorded calls stay empty.
void deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
}

// With a width of 400 pixels, a length of 100 and zoom 1, one pixel stands for 0.25 s. The fields
// are written directly, so no position is set and no notification is queued during construction.
struct Strip
{
    Strip (double length, double zoom = 1.0, double viewStart = 0.0)
    {
        overlay.setBounds (0, 0, 400, 40);
        overlay.length = length;
        overlay.zoom = zoom;
        overlay.viewStart = viewStart;
        overlay.addListener (&heard);
    }

    PlayHeadOverlay overlay;
    Heard heard;
};
} // namespace

TEST (PlayHeadOverlay, ClicksAndDragsSetTheTimeWithinTheWindowAndNotifyLater)
{
    struct Case
    {
        const char* name;
        double zoom, viewStart;
        float x;
        bool drag;
        double expected;
    };
    // The expected time is viewStart + x / width * length / zoom. For the third case that is 50 +
    // 200 / 400 * 100 / 2 = 75. Dragging to x = 900 would give 225, which is held to 100, and x =
    // -50 is held to 0.
    const Case cases[] = {
        { "left edge", 1.0, 0.0, 0.0f, false, 0.0 },
        { "right edge", 1.0, 0.0, 400.0f, false, 100.0 },
        { "middle of the second half", 2.0, 50.0, 200.0f, false, 75.0 },
        { "dragged past the right", 1.0, 0.0, 900.0f, true, 100.0 },
        { "dragged past the left", 1.0, 0.0, -50.0f, true, 0.0 },
    };
    for (const auto& c : cases)
    {
        Strip strip (100.0, c.zoom, c.viewStart);
        const auto e = testsupport::mouseEvent (strip.overlay, { c.x, 10.0f });
        // The drag arrives without a press before it, so mouseDrag must set the position by
        // itself.
        c.drag ? strip.overlay.mouseDrag (e) : strip.overlay.mouseDown (e);

        EXPECT_DOUBLE_EQ (strip.overlay.position, c.expected) << c.name;
        EXPECT_TRUE (strip.heard.calls.empty()) << c.name << ": the notification is never synchronous";
        deliverMessages();
        // An assertion that stops the test, because the next lines index the first call.
        ASSERT_EQ (strip.heard.calls.size(), 1u) << c.name;
        EXPECT_EQ (strip.heard.calls[0].first, c.drag ? PositionOrigin::OverlayMouseDrag : PositionOrigin::OverlayMouseDown);
        EXPECT_DOUBLE_EQ (strip.heard.calls[0].second, c.expected) << c.name;
    }
}

TEST (PlayHeadOverlay, WithoutASeriesOrASizeNothingIsDrawnAndNothingIsDividedByZero)
{
    Strip strip (0.0);
    strip.overlay.setPositionSec (12.0, false, PositionOrigin::JumpToEnd);
    // The requested 12 s is limited to the length, which is 0 here.
    EXPECT_EQ (strip.overlay.position, 0.0);
    EXPECT_TRUE (strip.overlay.lineArea.isEmpty());
    const auto image = testsupport::paintComponent (strip.overlay);
    for (int x = 0; x < image.getWidth(); x += 7)
        EXPECT_EQ (image.getPixelAt (x, 20).getAlpha(), 0) << x;

    // No bounds are set, so the width is 0 and mapping x = 0 would compute 0 / 0. The click must
    // leave the position at the -1 it starts with instead of storing NaN.
    PlayHeadOverlay unsized;
    unsized.length = 10.0;
    unsized.mouseDown (testsupport::mouseEvent (unsized, { 0.0f, 0.0f }));
    EXPECT_EQ (unsized.position, -1.0);
    unsized.setPositionSec (4.0, true, PositionOrigin::EditorUpdate);
    EXPECT_TRUE (unsized.lineArea.isEmpty());
    deliverMessages();
}

TEST (PlayHeadOverlay, TheLineIsAPaleOrangeStripInADarkHalo)
{
    Strip strip (100.0);
    strip.overlay.setPositionSec (50.0, false, PositionOrigin::EditorUpdate);
    // x = (400 - 1) * 0.5 - 1 = 198.5
    EXPECT_EQ (strip.overlay.lineArea, juce::Rectangle<float> (198.5f, 0.0f, 3.0f, 40.0f));
    const auto image = testsupport::paintComponent (strip.overlay);
    // The line covers x from 198.5 to 201.5. Pixel 199 lies wholly inside it and shows the plain
    // line colour, pixel 195 lies beyond the halo, and pixel 201 is only partly covered, so just
    // its alpha is checked.
    testsupport::expectPixels (image, { { 199, 20, juce::Colour (0xfffecb8f) }, { 195, 20, juce::Colours::transparentBlack } });
    EXPECT_GT (image.getPixelAt (201, 20).getAlpha(), 0);
    deliverMessages();
}

TEST (PlayHeadOverlay, MovingTheLineRepaintsOnlyTheTwoStripsExceptAfterARescale)
{
    Strip strip (100.0);
    // Placed before the recorder is attached, so that this first placement is not among the
    // recorded areas.
    strip.overlay.setPositionSec (0.0, false, PositionOrigin::EditorUpdate);
    auto& repaints = testsupport::recordRepaints (strip.overlay);

    strip.overlay.position = 100.0;
    strip.overlay.updateLine();
    // At 0 s the line starts at 399 * 0 - 1 = -1 and at 100 s at 399 - 1 = 398. Each is 3 wide and
    // loses one column at the component's edge, which leaves 2. The strip being left comes first,
    // then the new one.
    EXPECT_EQ (repaints.areas, (std::vector<juce::Rectangle<int>> { { 0, 0, 2, 40 }, { 398, 0, 2, 40 } }));

    repaints.clear();
    strip.overlay.setScale (1.5f);
    strip.overlay.position = 50.0;
    strip.overlay.updateLine();
    ASSERT_FALSE (repaints.areas.empty());
    // After a rescale the old line area no longer describes what is on screen, so the full bounds
    // come first. Later entries are left open.
    EXPECT_EQ (repaints.areas.front(), strip.overlay.getLocalBounds());
    deliverMessages();
}

TEST (PlayHeadOverlay, WheelTurnsGoToTheTargetAndQueuedNotificationsOutliveNoOverlay)
{
    Strip strip (100.0);
    juce::Slider zoom;
    zoom.setRange (1.0, 100.0);
    zoom.setValue (1.0);
    zoom.setBounds (0, 0, 100, 20);
    // One event over the overlay serves both wheel turns; the slider itself receives no event and
    // can change only through wheelTarget.
    const auto wheelOver = testsupport::mouseEvent (strip.overlay, { 10.0f, 10.0f }, {});
    strip.overlay.mouseWheelMove (wheelOver, testsupport::wheelDetails (0.5f));
    EXPECT_EQ (zoom.getValue(), 1.0);
    strip.overlay.wheelTarget = &zoom;
    strip.overlay.mouseWheelMove (wheelOver, testsupport::wheelDetails (0.5f));
    EXPECT_GT (zoom.getValue(), 1.0);

    Heard heard;
    auto gone = std::make_unique<PlayHeadOverlay>();
    gone->setBounds (0, 0, 100, 10);
    gone->length = 10.0;
    gone->addListener (&heard);
    gone->setPositionSec (5.0, false, PositionOrigin::JumpToEnd);
    // Destroyed while its notification is still queued. Delivering the message afterwards must
    // neither touch the dead overlay nor reach the listener, which is still alive.
    gone.reset();
    deliverMessages();
    EXPECT_TRUE (heard.calls.empty());
}
