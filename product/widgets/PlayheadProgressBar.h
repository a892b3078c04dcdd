#pragma once

#include "framework/core/VeltmoorAudioPlayHead.h"
#include "product/processor/MarkerSet.h"
#include "ui/foundations/ScalableComp.h"

class PlayheadProgressBarTooltipOverlay;
class VmrGravoraVeAudioProcessor;

// The timeline of the selected disc side: marker strips, the play head, and a callout
// naming the section under the pointer. A double click moves the host's transport to
// the start of that section where the host lets the plug-in steer it.
//
// Times are seconds from the side's begin. Sections are rectangles in time space:
// x = start, width = length, y = 0, height = 1; time p lies in a section when the
// rectangle contains (p, 0.5), so a section's end belongs to the next one.
class PlayheadProgressBar : public ScalableComp
{
public:
    PlayheadProgressBar() = default;

    // Splits the side into content and marker sections from markerTimes,
    // markerSectionLength and totalLength. Call after changing any of them.
    void rebuildSections();

    // Moves the play head; repaints the line at its old and new place, and a marker
    // strip only where the play head entered or left it.
    void setPlayheadTime (double time);

    void mouseMove (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}

    int markerSectionIndex = -1;
    int contentSectionIndex = -1;
    double playheadTime = 0.0; // -1 without a valid play head
    double totalLength = 0.0;
    double markerSectionLength = 0.0;
    double sideBegin = 0.0; // on the host timeline; turns section starts into host times
    MarkerSet markerTimes;
    juce::Array<juce::Rectangle<float>> markerSections;
    juce::Array<juce::Rectangle<float>> contentSections;
    PlayheadProgressBarTooltipOverlay* tooltip = nullptr; // not owned
    VmrGravoraVeAudioProcessor* processor = nullptr;        // not owned

private:
    bool hasTimeline() const;
    juce::Rectangle<float> playheadLine (double time) const;
    juce::Rectangle<float> markerStrip (double markerTime) const;
    bool isInMarkerStrip (double markerTime, double time) const;

    // Sets both section indices from the pointer's x in the bar; -1 where none is hit.
    void locateSections (int x);
    void showTooltip();
    // The play head that may seek the host now, or null when sync is off or the host
    // cannot be steered.
    VeltmoorAudioProcessor::VeltmoorAudioPlayHead* steerableHost() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayheadProgressBar)
};
