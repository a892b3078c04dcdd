/*
 * Moves the page's play-head in several ways (statistics jumps, step buttons, mouse drags, shift
 * travels) and checks what follows: the overlay position, the readouts, the microscope's focus and
 * the seeks sent to the host. A test lays the page out, hands it a synthetic series or groove,
 * sets a start position and then triggers the move. Clicks and host seeks arrive through the
 * message queue, so deliverMessages() has to run before their results are read. Time comes from a
 * manual clock where a travel is stepped.
 */
#include <gtest/gtest.h>

#include "InspectionPageTestSupport.h"
#include "engine/dsp/PeakTracker.h"
#include "support/ManualClock.h"
#include "support/SyntheticMouse.h"

using inspectiontest::PageFixture;

namespace
{
juce::AudioBuffer<float> flatSeries (int channels, int samples)
{
    // All zeros but for one 1.0 at the middle sample, so that no channel is completely flat. There
    // must be at least one sample, since the middle index is written without a check.
    juce::AudioBuffer<float> series (channels, samples);
    series.clear();
    for (int c = 0; c < channels; ++c)
        series.setSample (c, samples / 2, 1.0f);
    return series;
}

// A groove of 4 s at 1000 points per second, one revolution (1.8 s at 33 1/3 rpm) apart
// 100 um inwards.
GroovePoints grooveOf (int n)
{
    GroovePoints points ((size_t) n);
    for (int i = 0; i < n; ++i)
    {
        // 1800 points make one turn, so point 1800 lies at 0.0999 m against 0.1 m for point 0.
        // With a groove 60 um wide, the 100 um pitch leaves 40 um of land between neighbouring
        // turns.
        const double centre = 0.1 - i / 1800.0 * 100e-6;
        points[(size_t) i] = { centre - 30e-6, centre + 30e-6, std::fmod (i / 1800.0, 1.0), centre };
    }
    return points;
}
} // namespace

TEST (InspectionPagePlayhead, StatisticsJumpsStepThroughTheListAndWrap)
{
    PageFixture f;
    f.layOut (true, 1.0f);
    f.page.setSeriesData (flatSeries (2, 10000), 1000.0, 0.0);
    const std::vector<double> times { 1.0, 2.0, 3.0 };
    struct Case
    {
        double from, to;
    };
    // A position close to an entry counts as being on it: 2.0005 is taken as 2.0 and goes on to
    // 3.0, while 2.002 is too far off and starts again at the first entry. So the tolerance lies
    // between 0.5 ms and 2 ms.
    for (const auto& c : { Case { 7.0, 1.0 }, Case { 1.0, 2.0 }, Case { 2.0005, 3.0 }, Case { 3.0, 1.0 }, Case { 2.002, 1.0 } })
    {
        f.page.playHeadOverlay.position = c.from;
        f.page.statsPanelJumpRequested (&f.page.excursionPanel, times);
        EXPECT_EQ (f.page.playHeadOverlay.position, c.to) << c.from;
    }
    // An empty list has nowhere to go and must leave the position alone.
    f.page.playHeadOverlay.position = 5.0;
    f.page.statsPanelJumpRequested (&f.page.excursionPanel, {});
    EXPECT_EQ (f.page.playHeadOverlay.position, 5.0);
    inspectiontest::deliverMessages();
}

TEST (InspectionPagePlayhead, UserMovesSeekTheHostEarlierByThePrerollAndEditorUpdatesNever)
{
    struct Case
    {
        const char* name;
        bool sync, steerable, write;
        PositionOrigin origin;
        std::vector<double> seeks;
    };
    // Two revolutions at 45 rpm last 2.667 s. The series starts at 100 s on the host's time line,
    // so a jump to 4.0 seeks to 104 - 2.667 = 101.333 s.
    const double preroll = 2.0 * 60.0 / 45.0;
    const Case cases[] = {
        { "statistics jump", true, true, true, PositionOrigin::StatisticsJump, { 4.0 + 100.0 - preroll } },
        { "editor update", true, true, true, PositionOrigin::EditorUpdate, {} },
        { "write off", true, true, false, PositionOrigin::StatisticsJump, {} },
        { "sync off", false, true, true, PositionOrigin::StatisticsJump, {} },
        { "not REAPER", true, false, true, PositionOrigin::StatisticsJump, {} },
    };
    for (const auto& c : cases)
    {
        PageFixture f;
        inspectiontest::FakeHostPlayHead host (f.processor, c.steerable);
        f.processor.juce::AudioProcessor::setPlayHead (&host);
        f.setParameter (ProductParameters::HostPlayHeadSync, c.sync ? 1.0 : 0.0);
        // The parameter holds a choice, not a speed: 1.0 here goes with the 45 rpm used for the
        // preroll above.
        f.setParameter (ProductParameters::DiscSpeedRPM, 1.0);
        f.layOut (false, 1.0f);
        f.page.setSeriesData (flatSeries (4, 1950), 195.0, 100.0);
        f.page.prerollRevolutions[0] = 2.0;
        f.page.playheadWriteCoarseButton.setToggleState (c.write, juce::dontSendNotification);
        inspectiontest::deliverMessages();
        // Setting up may already have moved the host; only seeks caused by the call below may
        // count.
        host.seeks.clear();

        f.page.setPlayheadPosition (c.origin, 4.0);
        inspectiontest::deliverMessages();
        // Stops here on a different count, because the loop below indexes both lists with the same
        // i.
        ASSERT_EQ (host.seeks.size(), c.seeks.size()) << c.name;
        for (size_t i = 0; i < c.seeks.size(); ++i)
            EXPECT_NEAR (host.seeks[i], c.seeks[i], 1e-9) << c.name;
        // The readout shows 100 + 4 s without the preroll, and does so even in the cases that send
        // no seek.
        EXPECT_EQ (f.page.positionValueLabel.getText(), "01:44.000") << c.name;
        // The host is declared after the fixture and is destroyed first, so the processor must let
        // go of it here.
        f.processor.juce::AudioProcessor::setPlayHead (nullptr);
    }
}

TEST (InspectionPagePlayhead, ValuesAtThePlayheadWithTheLandUnknownInTheFirstRevolution)
{
    PageFixture f;
    f.layOut (true, 1.0f);
    const auto points = grooveOf (4000);
    auto& m = f.page.microscope;
    m.setGroovePoints (points, points.size(), 1000.0, 0.0);
    f.page.setSeriesData (flatSeries (2, 4000), 1000.0, 0.0);

    // Point 1000 lies in the first 1800, so there is no earlier turn to measure the land against.
    f.page.updateVisibleRange (false, 1.0);
    EXPECT_EQ (f.page.landPanel.currentText, "-");
    EXPECT_FALSE (f.page.landPanel.currentSet);
    EXPECT_EQ (f.page.widthPanel.currentText, juce::String (juce::CharPointer_UTF8 ("60.0 \xce\xbcm")));
    EXPECT_EQ (f.page.cutterIllustration.grooveWidth, points[1000].outerEdge - points[1000].innerEdge);

    // Point 2000 has a neighbour one turn back, point 200, whose inner edge lies 40 um outside
    // this point's outer edge. At 1.8 s per turn, 2.0 s is revolution 1.11, shown as 1.1.
    f.page.updateVisibleRange (false, 2.0);
    EXPECT_TRUE (f.page.landPanel.currentSet);
    EXPECT_NEAR (f.page.landPanel.currentValue, 40e-6f, 0.1e-6f); // one revolution back, 100 um inwards
    EXPECT_NEAR (f.page.currentDiameter, 2.0 * points[2000].centre, 1e-12);
    EXPECT_EQ (f.page.revolutionValueLabel.getText(), "1.1");

    // Disc mode: an unknown land (-1) is shown as unknown.
    std::vector<CoarseModelPoint> model (100, CoarseModelPoint { 0.1, -3e-6, 4e-6, 60e-6, 0.2, -1.0 });
    f.page.setMicroscopeMode (false);
    m.setCoarseModelPoints (model);
    // The model points carry no rate, so it is set by hand; 0.1 s then falls near point 19 of the
    // 100.
    m.pointsPerSecond = 195.0;
    f.page.updateVisibleRange (false, 0.1);
    EXPECT_EQ (f.page.landPanel.currentText, "-");
    EXPECT_EQ (f.page.excursionPanel.currentValue, 4e-6f);
    EXPECT_EQ (f.page.velocityPanel.currentText, "20.0 cm/s");
    inspectiontest::deliverMessages();
}

TEST (InspectionPagePlayhead, ButtonsStepByRevolutionsAndJumpToTheEnds)
{
    PageFixture f;
    f.layOut (true, 1.0f);
    f.page.setSeriesData (flatSeries (2, 10000), 1000.0, 0.0);
    struct Case
    {
        juce::Button& button;
        double from, to;
    };
    // A step is one revolution, 1.8 s: right goes back in time and left goes forward. Both stop at
    // the ends of the 10 s series, so 9.5 + 1.8 gives 10.0.
    const Case cases[] = {
        { f.page.grooveStepRightButton, 0.0, 0.0 }, { f.page.grooveStepLeftButton, 0.0, 1.8 },
        { f.page.grooveStepRightButton, 5.0, 3.2 }, { f.page.jumpToEndButton, 5.0, 10.0 },
        { f.page.jumpToStartButton, 5.0, 0.0 }, { f.page.grooveStepLeftButton, 9.5, 10.0 },
    };
    for (const auto& c : cases)
    {
        f.page.playHeadOverlay.position = c.from;
        c.button.triggerClick();
        // triggerClick() only posts the click; it takes effect when the messages are delivered.
        inspectiontest::deliverMessages();
        EXPECT_NEAR (f.page.playHeadOverlay.position, c.to, 1e-9) << c.button.getButtonText();
    }
}

TEST (InspectionPagePlayhead, ShiftStartsATravelThatTheTimerStepsByRealTime)
{
    PageFixture f;
    testsupport::ManualClock clock (1000000000);
    f.page.clock = &clock;
    bool shift = true;
    // Captures shift by reference, so clearing the variable later acts as releasing the key.
    f.page.currentModifiers = [&shift] { return shift ? juce::ModifierKeys (juce::ModifierKeys::shiftModifier) : juce::ModifierKeys(); };
    f.layOut (true, 1.0f);
    inspectiontest::deliverMessages();
    const auto points = grooveOf (10000);
    auto& m = f.page.microscope;
    m.setGroovePoints (points, points.size(), 1000.0, 0.0);
    f.page.setSeriesData (flatSeries (2, 10000), 1000.0, 0.0);
    f.page.playheadSpeedSlider.setValue (0.5, juce::dontSendNotification);
    f.page.timerCallback(); // the first tick only takes the time

    f.page.playHeadPositionChanged (PositionOrigin::OverlayMouseDown, 0.12);
    EXPECT_TRUE (f.page.animating);
    EXPECT_EQ (f.page.animationTarget, 0.12);
    EXPECT_EQ (m.focusTime, 0.0) << "the microscope is not moved at once";

    // At speed 0.5 each 100 ms tick adds 0.05 s. The third step passes the target of 0.12, which
    // ends the travel with the position at 0.15.
    const double expected[] = { 0.05, 0.10, 0.15 };
    for (double pos : expected)
    {
        clock.advanceMilliseconds (100);
        f.page.timerCallback();
        EXPECT_NEAR (f.page.animationPos, pos, 1e-9);
        EXPECT_NEAR (f.page.playHeadOverlay.position, pos, 1e-9);
        EXPECT_TRUE (f.page.playheadSpeedSlider.isVisible()) << "shown while the travel ran at the tick";
    }
    EXPECT_FALSE (f.page.animating);
    EXPECT_NEAR (m.focusTime, 0.10, 1e-9) << "the last step does not move the microscope";

    // A new travel starts where the microscope is; a long pause counts as one second at most.
    f.page.playHeadPositionChanged (PositionOrigin::OverlayMouseDrag, 5.0);
    clock.advanceMilliseconds (60000);
    f.page.timerCallback();
    // From the microscope's 0.10, one counted second at speed 0.5 gives 0.60; the full minute
    // would have reached the target.
    EXPECT_NEAR (f.page.animationPos, 0.60, 1e-9);
    f.page.timerCallback();
    EXPECT_TRUE (f.page.playheadSpeedSlider.isVisible());

    // Without shift a move ends the running travel and takes the microscope along at once.
    shift = false;
    f.page.playHeadPositionChanged (PositionOrigin::OverlayMouseDrag, 2.0);
    EXPECT_FALSE (f.page.animating);
    EXPECT_EQ (m.focusTime, 2.0);
}

TEST (InspectionPagePlayhead, TheTimerKeepsTheReadoutsAndTheZoomSliderInStep)
{
    PageFixture f;
    f.layOut (true, 1.0f);
    f.page.timerCallback();
    for (auto* label : { &f.page.distanceLeftLabel, &f.page.distanceCentreLabel, &f.page.distanceRightLabel })
        EXPECT_EQ (label->getText(), "...");

    f.page.startDiameter = 0.2926;
    f.page.excursionPanel.currentText = "12.0 um";
    // Written straight to the microscope, so only the timer can bring the slider to the new zoom.
    f.page.microscope.zoom = 700.0f;
    f.page.timerCallback();
    EXPECT_EQ (f.page.distanceLeftLabel.getText(), "29.26 cm");
    EXPECT_EQ (f.page.excursionValueLabel.getText(), "12.0 um");
    EXPECT_EQ (f.page.viewZoomSlider.getValue(), 700.0);

    f.page.setImperialUnits (true);
    f.page.timerCallback();
    // 0.2926 m / 0.0254 = 11.52 inches.
    EXPECT_EQ (f.page.distanceLeftLabel.getText(), "11.52 inch");
}

TEST (InspectionPagePlayhead, DraggingTheMicroscopeScrubsAlongTheGroove)
{
    PageFixture f;
    f.layOut (true, 1.0f);
    f.page.setSeriesData (flatSeries (2, 10000), 1000.0, 0.0);
    auto& m = f.page.microscope;
    m.viewCentreRadius.current = 0.1;
    f.page.playHeadOverlay.position = 5.0;
    f.page.microscopeMouseDown (testsupport::mouseEvent (m, { 100.0f, 100.0f }));
    f.page.microscopeMouseDrag (testsupport::mouseEvent (m, { 100.0f, 200.0f }));
    // 32x: the view is 125 mm wide and 99.8 mm high at 4.8 px/mm.
    const double viewHeight = 479.0 / (m.viewPixelsPerMm * 1000.0);
    // The angle seen from the disc's centre, with 0.2 as twice the radius of 0.1 m. A height of
    // 0.0998 m gives about 2.19 radians, or 0.35 of a turn.
    const double span = 2.0 * std::atan (3.9 * viewHeight / 0.2);
    // That share of 1.8 s, spread over 479 pixels, is about 1.3 ms per pixel, so 100 pixels move
    // the position to about 5.131. The cast to float rounds the expected step to single precision.
    EXPECT_NEAR (f.page.playHeadOverlay.position, 5.0 + (float) (1.8 * span / juce::MathConstants<double>::twoPi / 479.0) * 100.0, 1e-6);
    // The anchor follows the mouse, so the next drag event adds only its own distance.
    EXPECT_EQ (f.page.dragAnchorY, 200);
    inspectiontest::deliverMessages();
}
