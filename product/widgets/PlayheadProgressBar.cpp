/*
 * Draws a disc side as a horizontal time bar and turns pointer positions back into sections of it.
 * rebuildSections cuts the side into two lists of rectangles; a press or drag stores the index of
 * the rectangle it hit, and the tooltip overlay reads that index when it repaints. A double click
 * repeats the lookup and seeks the host. Painting works from markerTimes directly, so the
 * rectangles serve the lookup and the callout alone.
 */
#include "product/widgets/PlayheadProgressBar.h"

#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "product/widgets/PlayheadProgressBarTooltipOverlay.h"
#include "ui/foundations/Palettes.h"

namespace
{
// Sides this short show no sections and take no clicks.
constexpr double shortestTimeline = 1.0;

int firstSectionAt (const juce::Array<juce::Rectangle<float>>& sections, float time)
{
    for (int i = 0; i < sections.size(); ++i)
        if (sections.getReference (i).contains (time, 0.5f))
            return i;

    return -1;
}
} // namespace

// The walk remembers where the last marker section ended, so it needs markerTimes in ascending
// order. Markers at 100 and 200 with sections of 10 on a side of 300 give content sections 0 to
// 100, 110 to 200 and 210 to 300.
void PlayheadProgressBar::rebuildSections()
{
    markerSections.clearQuick();
    contentSections.clearQuick();
    double previousEnd = 0.0;

    for (const auto time : markerTimes)
    {
        // A marker at 0, or one that starts where the previous section ends, leaves no gap and so
        // adds no content section.
        if (time - previousEnd > 0.0)
            contentSections.add ({ (float) previousEnd, 0.0f, (float) (time - previousEnd), 1.0f });

        markerSections.add ({ (float) time, 0.0f, (float) markerSectionLength, 1.0f });
        previousEnd = time + markerSectionLength;
    }

    if (totalLength > previousEnd)
        contentSections.add ({ (float) previousEnd, 0.0f, (float) (totalLength - previousEnd), 1.0f });
}

void PlayheadProgressBar::locateSections (int x)
{
    // Cleared before the length check, so that a side too short for sections does not keep an
    // earlier hit.
    markerSectionIndex = -1;
    contentSectionIndex = -1;

    if (totalLength <= shortestTimeline)
        return;

    // In a bar 600 pixels wide over 300 seconds, x = 150 gives 75. A drag left of the bar gives a
    // negative time, which lies in no content section.
    const auto time = (float) totalLength * ((float) x / (float) getWidth());
    markerSectionIndex = firstSectionAt (markerSections, time);
    contentSectionIndex = firstSectionAt (contentSections, time);
}

void PlayheadProgressBar::showTooltip()
{
    if (tooltip == nullptr)
        return;

    // Making a visible component visible again does not repaint it, so a drag needs the explicit
    // repaint to show the new section.
    tooltip->setVisible (true);
    tooltip->repaint();
}

void PlayheadProgressBar::mouseExit (const juce::MouseEvent&)
{
    if (tooltip != nullptr)
        tooltip->setVisible (false);
}

void PlayheadProgressBar::mouseDown (const juce::MouseEvent& e)
{
    locateSections (e.x);
    showTooltip();
}

void PlayheadProgressBar::mouseDrag (const juce::MouseEvent& e)
{
    mouseDown (e);
}

VeltmoorAudioProcessor::VeltmoorAudioPlayHead* PlayheadProgressBar::steerableHost() const
{
    if (processor == nullptr
        || ! processor->controller.getManager().getParameter (ProductParameters::HostPlayHeadSync).getBoolValue())
        return nullptr;

    // The cast gives null both for a missing play head and for one of another type.
    auto* host = dynamic_cast<VeltmoorAudioProcessor::VeltmoorAudioPlayHead*> (processor->getPlayHead());
    return host != nullptr && host->canControlTransport() ? host : nullptr;
}

void PlayheadProgressBar::mouseDoubleClick (const juce::MouseEvent& e)
{
    auto* host = steerableHost();

    if (host == nullptr)
        return;

    locateSections (e.x);

    // Marker and content sections never overlap; a marker strip wins should they ever.
    if (markerSectionIndex >= 0)
        host->transportSeek (sideBegin + markerSections[markerSectionIndex].getX());
    else if (contentSectionIndex >= 0)
        host->transportSeek (sideBegin + contentSections[contentSectionIndex].getX());
}

bool PlayheadProgressBar::hasTimeline() const
{
    return totalLength > shortestTimeline;
}

juce::Rectangle<float> PlayheadProgressBar::playheadLine (double time) const
{
    // Divides by totalLength, as markerStrip does; callers check hasTimeline first.
    const auto x = (float) (getWidth() * (time / totalLength));
    return { x - 0.75f, 0.0f, 1.5f * scale, (float) getHeight() };
}

juce::Rectangle<float> PlayheadProgressBar::markerStrip (double markerTime) const
{
    const auto w = (double) getWidth();
    // Short sections keep a width of two pixels: 5 of 3600 seconds in 600 pixels would be 0.83.
    return { (float) (w * (markerTime / totalLength)), 0.0f,
             (float) juce::jmax (2.0, w * (markerSectionLength / totalLength)), (float) getHeight() };
}

bool PlayheadProgressBar::isInMarkerStrip (double markerTime, double time) const
{
    return markerTime <= time && time < markerTime + markerSectionLength;
}

void PlayheadProgressBar::setPlayheadTime (double time)
{
    if (time == playheadTime)
        return;

    const double old = playheadTime;
    // Stored even without a timeline, so that a later paint has the current time.
    playheadTime = time;
    if (! hasTimeline())
        return;

    for (const auto marker : markerTimes)
        if (isInMarkerStrip (marker, old) != isInMarkerStrip (marker, time))
            repaint (markerStrip (marker).getSmallestIntegerContainer());
    // A pixel more each side: the line is anti-aliased.
    repaint (playheadLine (old).expanded (1.0f, 0.0f).getSmallestIntegerContainer());
    repaint (playheadLine (time).expanded (1.0f, 0.0f).getSmallestIntegerContainer());
}

void PlayheadProgressBar::paint (juce::Graphics& g)
{
    g.fillAll (MainPalette[10]);

    if (! hasTimeline())
        return;

    for (const auto time : markerTimes)
    {
        g.setColour (isInMarkerStrip (time, playheadTime) ? MainPalette[18].withMultipliedAlpha (0.3f) : MainPalette[8]);
        g.fillRect (markerStrip (time));
    }

    g.setColour (MainPalette[18]);
    g.fillRect (playheadLine (playheadTime));
}
