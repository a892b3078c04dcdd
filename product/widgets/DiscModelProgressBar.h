#pragma once

#include "ui/foundations/ScalableComp.h"

// A thin strip under the coarse-model button: the selected side's coarse placement
// model in equal segments across the strip's width, each coloured by its state
// (0 empty, 1 pink, 2 blue, other values as 1), faint while disabled. Clicks pass
// through to what lies below.
class DiscModelProgressBar : public ScalableComp
{
public:
    DiscModelProgressBar();

    void paint (juce::Graphics& g) override;
    void resized() override {}

    // One state per segment, in order; not owned, must outlive every paint. Null
    // shows the background only.
    const juce::Array<int>* segmentStates = nullptr;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DiscModelProgressBar)
};
