#pragma once

#include "ui/foundations/ScalableComp.h"

class PlayheadProgressBar;

// The callout above the play-head timeline: a white box naming the section found by
// the bar's last press, drag or double click (number, start, end, duration), with a
// pointer down to the section's centre. It lets every mouse event through.
class PlayheadProgressBarTooltipOverlay : public ScalableComp
{
public:
    PlayheadProgressBarTooltipOverlay();

    void paint (juce::Graphics& g) override;
    void resized() override {}

    PlayheadProgressBar* bar = nullptr; // not owned

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlayheadProgressBarTooltipOverlay)
};
