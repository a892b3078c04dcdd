/*
 * Moves the play head and turns its time into what the page shows there. Times are seconds from
 * the start of the series; seriesStartSec is added only for the labels and the host. Moves are
 * handed to the overlay, and playHeadPositionChanged() takes a position on to
 * updateVisibleRange(), which focuses the microscope and works out the values of the four series.
 * Their texts wait in the panels until timerCallback() copies them to the labels. The same timer
 * drives the glide to a position picked with shift held.
 */
#include "product/inspection/InspectionPage.h"

#include <cmath>

#include "product/processor/DistanceUnits.h"
#include "product/processor/DiscReportStatistics.h"
#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
// The values of the series at one point.
struct PointValues
{
    // Lengths are in metres and velocity in metres per second, the units seriesThreshold()
    // returns. Land has a flag of its own because 0 is a real value for it.
    double radius = 0.0, excursion = 0.0, width = 0.0, velocity = 0.0, land = 0.0;
    bool landKnown = false;
};
} // namespace

// Asks only whether the host's transport can be controlled, whatever the sync parameter says;
// steerableHost() requires both. A cast of a null play head gives null, so having none and having
// one of another type both end in false.
bool InspectionPage::hostTransportControllable() const
{
    auto* host = processor != nullptr ? dynamic_cast<VeltmoorAudioProcessor::VeltmoorAudioPlayHead*> (processor->getPlayHead())
                                      : nullptr;
    return host != nullptr && host->canControlTransport();
}

// Returns null unless the sync parameter is on and the host accepts transport control, so callers
// need just the null test before they seek.
VeltmoorAudioProcessor::VeltmoorAudioPlayHead* InspectionPage::steerableHost() const
{
    if (processor == nullptr
        || ! processor->controller.getManager().getParameter (ProductParameters::HostPlayHeadSync).getBoolValue())
        return nullptr;
    auto* host = dynamic_cast<VeltmoorAudioProcessor::VeltmoorAudioPlayHead*> (processor->getPlayHead());
    return host != nullptr && host->canControlTransport() ? host : nullptr;
}

// The play head stays within the series as it was given: in disc mode the whole side, of
// which the model may not have placed all yet (the host past the placed part, or past the
// side, stands at the side's end, as on the time axis).
void InspectionPage::setPlayheadPosition (PositionOrigin origin, double seconds)
{
    // The overlay's length is brought up to date before the position is set, because
    // updateVisibleRange() limits the position to that length.
    const double length = seriesLength;
    if (length != playHeadOverlay.length)
    {
        playHeadOverlay.length = length;
        playHeadOverlay.updateLine();
    }
    playHeadOverlay.setPositionSec (seconds, true, origin);
}

void InspectionPage::movePlayhead (double seconds, PositionOrigin origin)
{
    playHeadOverlay.setPositionSec (seconds, true, origin);
    centreWindowOnPlayhead();
}

void InspectionPage::centreWindowOnPlayhead()
{
    // The visible stretch is the drawn length divided by the zoom: 100 s at zoom 4 shows 25 s, and
    // with the play head at 60 s the window starts at 47.5 s.
    const double window = thumbnailLength() / waveformZoomSlider.getValue();
    const double start = playHeadOverlay.position - window / 2.0;
    if (std::isfinite (start))
        waveformScrollBar.setCurrentRangeStart (start, juce::sendNotificationAsync);
    // The bar's own notification arrives later, so this direct call moves the waveform, rulers and
    // overlay at once. It reads the start back from the bar, which may have limited it.
    scrollBarMoved (&waveformScrollBar, waveformScrollBar.getCurrentRangeStart());
}

void InspectionPage::scrollBarMoved (juce::ScrollBar* bar, double)
{
    if (bar != &waveformScrollBar)
        return;
    const double start = waveformScrollBar.getCurrentRangeStart();
    // The waveform and rulers draw with thumbnailZoom, while the scroll range and the overlay use
    // the slider's value. Code that changes one has to keep the other in step, as setSeriesData()
    // does.
    waveform.zoom = thumbnailZoom;
    waveform.startTime = start;
    waveform.repaint();
    const double zoom = waveformZoomSlider.getValue();
    // Resizes the bar's thumb to the visible stretch without a notification, since that would lead
    // back into this method.
    waveformScrollBar.setCurrentRange (start, juce::jmax (start + thumbnailLength() / zoom, start) - start,
                                       juce::dontSendNotification);
    waveformRulers.zoom = thumbnailZoom;
    waveformRulers.viewOffset = start;
    waveformRulers.repaint();
    playHeadOverlay.zoom = zoom;
    playHeadOverlay.viewStart = start;
    playHeadOverlay.updateLine();
    playHeadOverlay.repaint();
}

void InspectionPage::playHeadPositionChanged (PositionOrigin origin, double seconds)
{
    updateVisibleRange (false, seconds);
    // The page follows every position, but the host is moved only while the write button is on and
    // the move is not an EditorUpdate.
    if (origin == PositionOrigin::EditorUpdate || ! writeButton().getToggleState())
        return;
    if (auto* host = steerableHost())
    {
        // The host is sent to a point a number of revolutions early. At 33 1/3 rpm one revolution
        // takes 1.8 s, so a preroll of 2 revolutions is 3.6 s.
        const double preroll = prerollRevolutions[grooveMode ? 1 : 0] * 60.0 / discRpm();
        host->transportSeek (seconds + seriesStartSec - preroll);
    }
}

// Shows the given time, which is either a step of the running glide (fromTimer) or a new position.
// A new position starts a glide if shift is held and neither read nor write is on; otherwise the
// microscope jumps there and any glide ends.
void InspectionPage::updateVisibleRange (bool fromTimer, double seconds)
{
    const double length = thumbnailLength();
    if (fromTimer)
    {
        if (animating)
            microscope.focusOnTime (seconds, length);
    }
    else if (! readButton().getToggleState() && ! writeButton().getToggleState() && currentModifiers().isShiftDown())
    {
        animating = true;
        // The glide starts from the time the microscope is focused on, so the view does not jump
        // before it moves.
        animationPos = microscope.focusTime;
        animationTarget = seconds;
    }
    else
    {
        animating = false;
        microscope.focusOnTime (seconds, length);
    }

    // The inner jmax keeps the upper limit from falling below the lower one, which jlimit
    // requires.
    playHeadOverlay.position = juce::jlimit (0.0, juce::jmax (0.0, playHeadOverlay.length), seconds);
    playHeadOverlay.updateLine();
    const double secondsPerRevolution = 60.0 / microscope.rpm;
    positionValueLabel.setText (formatShortTime (seriesStartSec + seconds), juce::dontSendNotification);
    revolutionValueLabel.setText (juce::String ((seriesStartSec + seconds) / secondsPerRevolution, 1), juce::dontSendNotification);

    const double pps = microscope.pointsPerSecond;
    // Rounds to the nearest point: 2.3456 s at 1000 points per second gives 2346. The index can
    // still lie outside the data and is limited below.
    const auto index = (std::int64_t) (seconds * pps + 0.5);
    PointValues v;
    if (grooveMode)
    {
        // The microscope holds these points once it has focused on them.
        const auto& groove = microscope.getGroove();
        const auto n = (std::int64_t) juce::jmin ((size_t) microscope.groovePointCount, groove.size());
        if (n > 0)
        {
            auto i = juce::jlimit<std::int64_t> (0, n - 1, index);
            // clipValue can return the end of the range itself, so the end has to be a valid
            // index, hence the test against n.
            if (! measuredPoints.isEmpty() && measuredPoints.getEnd() < n)
                i = measuredPoints.clipValue (i);
            const auto p = groove.pointAt ((size_t) i);
            // With the inner edge at 100.00 mm, the outer at 100.06 mm and the centre at 100.02
            // mm, the width is 60 micrometres and the excursion +10, the distance of the groove's
            // middle from the centre line.
            v.width = p.outerEdge - p.innerEdge;
            v.excursion = (p.innerEdge + p.outerEdge) / 2.0 - p.centre;
            v.radius = p.centre;
            // Velocity needs a previous point, so at the first one it stays 0. The faster of the
            // two edges counts.
            if (i > 0)
            {
                const auto q = groove.pointAt ((size_t) i - 1);
                v.velocity = juce::jmax (std::abs (p.innerEdge - q.innerEdge), std::abs (p.outerEdge - q.outerEdge)) * pps;
            }
            // Goes back one revolution, 1800 points at 1000 points per second and 33 1/3 rpm. Land
            // is the gap from this turn's outer edge to the inner edge of the turn before, so
            // within the first revolution it is unknown.
            const auto j = i - (std::int64_t) (pps * secondsPerRevolution);
            if (j >= 0)
            {
                v.land = groove.pointAt ((size_t) j).innerEdge - p.outerEdge;
                v.landKnown = true;
            }
            cutterIllustration.setGroove (v.width, v.excursion);
        }
    }
    else if (const auto& points = microscope.getCoarseModelPoints(); ! points.empty())
    {
        const auto& q = points[(size_t) juce::jlimit<std::int64_t> (0, (std::int64_t) points.size() - 1, index)];
        v.radius = q.radius;
        v.excursion = juce::jmax (std::abs (q.innerOffset), std::abs (q.outerOffset));
        v.width = q.width;
        v.velocity = q.velocity;
        // The coarse model marks unknown land with -1.
        v.landKnown = q.land != -1.0;
        v.land = v.landKnown ? q.land : 0.0;
    }

    // The order has to match the series indices. Only the groove's excursion carries a sign, which
    // is dropped here.
    const double values[] = { std::abs (v.excursion), v.width, v.velocity, v.land };
    for (int s = 0; s < 4; ++s)
    {
        auto& panel = seriesPanel (s);
        if (s == landSeries && ! v.landKnown)
        {
            panel.currentText = "-";
            panel.currentSet = false;
            continue;
        }
        panel.currentValue = (float) values[s];
        panel.currentText = panel.formatValue (values[s]);
        panel.currentSet = true;
    }

    const int selected = selectedSeries();
    if (selected >= 0)
    {
        const float f = histogramPosition (values[selected]);
        // Compared with the marker's target and not its current place, so an unchanged value does
        // not set it again.
        if (f != (float) histogramMarker.position.target)
            histogramMarker.setValue (f);
    }
    currentDiameter = 2.0 * v.radius;
}

void InspectionPage::microscopeMouseDrag (const juce::MouseEvent& e)
{
    const int height = microscope.getHeight();
    const double pixelsPerMm = microscope.viewPixelsPerMm;
    // The negated comparison also turns away a zoom that is not a number; both values are divisors
    // below.
    if (height <= 0 || ! (pixelsPerMm > 0.0))
        return;
    const double r = microscope.viewCentreRadius.current;
    const double viewWidth = microscope.getWidth() / (pixelsPerMm * 1000.0);
    const double viewHeight = height / (pixelsPerMm * 1000.0);
    // The angle of the disc that the view's height stands for, taken as half a turn when the view
    // reaches near or over the centre. With half a turn, 33 1/3 rpm and a height of 450 pixels,
    // one pixel is 1.8 * 0.5 / 450 = 0.002 s.
    const double span = r - 0.8 * viewWidth >= 0.0 && r > 0.0 ? 2.0 * std::atan (3.9 * viewHeight / (2.0 * r))
                                                               : juce::MathConstants<double>::pi;
    const auto secondsPerPixel = (float) ((60.0 / microscope.rpm) * span / juce::MathConstants<double>::twoPi / height);
    const double t = juce::jlimit (0.0, juce::jmax (0.0, playHeadOverlay.length),
                                   playHeadOverlay.position + secondsPerPixel * (e.y - dragAnchorY));
    playHeadOverlay.setPositionSec (t, true, PositionOrigin::MicroscopeDrag);
    centreWindowOnPlayhead();
    // The anchor follows the mouse, so each event adds only the movement since the last one.
    dragAnchorY = e.y;
}

// Steps through the times in a circle. With 2, 5 and 9 s, a play head within 1 ms of 5 goes to 9,
// and one at 9 goes back to 2; from anywhere else it goes to the first entry, not the nearest. In
// disc mode the panel's series is selected as well.
void InspectionPage::statsPanelJumpRequested (StatsPanel* panel, const std::vector<double>& times)
{
    if (times.empty())
        return;
    double t = times[0];
    for (size_t k = 0; k < times.size(); ++k)
        if (std::abs (playHeadOverlay.position - times[k]) <= 0.001)
        {
            t = times[(k + 1) % times.size()];
            break;
        }
    setPlayheadPosition (PositionOrigin::StatisticsJump, t);
    centreWindowOnPlayhead();

    if (! grooveMode)
        for (int s = 0; s < 4; ++s)
            if (panel == &seriesPanel (s))
                seriesButton (s).setToggleState (true, juce::sendNotification);
}

void InspectionPage::setInSight (bool inSight)
{
    histogramMarker.setStepping (inSight);
    // A timer already in the wanted state is left alone, so repeated calls neither restart it nor
    // reset the tick time.
    if (inSight == isTimerRunning())
        return;
    lastTickMs = 0.0; // no step for the time out of sight
    if (inSight)
        startTimer (tickMs);
    else
        stopTimer();
}

void InspectionPage::timerCallback()
{
    const double now = clock->seconds() * 1000.0;
    // Zero means there is no earlier tick, so the first one measures no elapsed time.
    if (lastTickMs == 0.0)
        lastTickMs = now;
    // At most one second counts, so a stalled message thread cannot make the glide leap.
    const double dt = juce::jmin (now - lastTickMs, 1000.0);

    // The slider follows the microscope's zoom silently, but not while the user holds it, or it
    // would be pulled from under the mouse.
    if ((float) viewZoomSlider.getValue() != microscope.zoom && ! viewZoomSlider.isMouseButtonDown())
        viewZoomSlider.setValue (microscope.zoom, juce::dontSendNotification);
    playheadSpeedIcon.setVisible (animating);
    playheadSpeedSlider.setVisible (animating);
    lightAngleSlider.setAlpha (wholeDiscInView() ? 0.3f : 1.0f);

    if (animating)
    {
        // The speed is in seconds of the series per second: a speed of 2 over 40 ms advances 0.08
        // s.
        const double step = playheadSpeedSlider.getValue() * dt * 0.001;
        if (animationTarget > animationPos)
        {
            animationPos += step;
            animating = animationPos < animationTarget;
        }
        else
        {
            animationPos -= step;
            animating = animationPos > animationTarget;
        }
        updateVisibleRange (true, animationPos);
    }

    excursionValueLabel.setText (excursionPanel.currentText, juce::dontSendNotification);
    widthValueLabel.setText (widthPanel.currentText, juce::dontSendNotification);
    velocityValueLabel.setText (velocityPanel.currentText, juce::dontSendNotification);
    landValueLabel.setText (landPanel.currentText, juce::dontSendNotification);

    const std::pair<juce::Label*, double> diameters[] = { { &distanceLeftLabel, startDiameter },
                                                          { &distanceCentreLabel, currentDiameter },
                                                          { &distanceRightLabel, endDiameter } };
    // A diameter of 0 means that none is known and shows as dots.
    for (auto [label, diameter] : diameters)
        label->setText (diameter > 0.0 ? formatDistance (0, 2, imperialUnits, true, diameter * 100.0) : juce::String ("..."),
                        juce::dontSendNotification);
    lastTickMs = now;
}
