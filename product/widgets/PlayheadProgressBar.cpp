#include "product/widgets/PlayheadProgressBar.h"

#include "product/processor/ProductParameters.h"
#include "product/processor/VmrGravoraVeAudioProcessor.h"
#include "product/widgets/PlayheadProgressBarTooltipOverlay.h"
#include "ui/Palettes.h"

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

void PlayheadProgressBar::rebuildSections()
{
    markerSections.clearQuick();
    contentSections.clearQuick();
    double previousEnd = 0.0;

    for (const auto time : markerTimes)
    {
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
    markerSectionIndex = -1;
    contentSectionIndex = -1;

    if (totalLength <= shortestTimeline)
        return;

    const auto time = (float) totalLength * ((float) x / (float) getWidth());
    markerSectionIndex = firstSectionAt (markerSections, time);
    contentSectionIndex = firstSectionAt (contentSections, time);
}

void PlayheadProgressBar::showTooltip()
{
    if (tooltip == nullptr)
        return;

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

void PlayheadProgressBar::paint (juce::Graphics& g)
{
    g.fillAll (MainPalette[10]);

    if (totalLength <= shortestTimeline)
        return;

    const auto w = (double) getWidth();
    const auto h = (float) getHeight();
    const auto playX = (float) (w * (playheadTime / totalLength));
    const auto stripWidth = (float) juce::jmax (2.0, w * (markerSectionLength / totalLength));

    for (const auto time : markerTimes)
    {
        const bool playing = time <= playheadTime && playheadTime < time + markerSectionLength;
        g.setColour (playing ? MainPalette[18].withMultipliedAlpha (0.3f) : MainPalette[8]);
        g.fillRect (juce::Rectangle<float> ((float) (w * (time / totalLength)), 0.0f, stripWidth, h));
    }

    g.setColour (MainPalette[18]);
    g.fillRect (juce::Rectangle<float> (playX - 0.75f, 0.0f, 1.5f * scale, h));
}
