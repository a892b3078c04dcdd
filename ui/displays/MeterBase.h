#pragma once

#include "ui/foundations/ScalableView.h"

// A view of a list of levels, one per slot. Owners store new levels and call refresh.
class MeterBase : public ScalableView
{
public:
    void paint (juce::Graphics&) override {}
    void resized() override;

    // Redraws after new levels were stored; meters that refresh every frame repaint
    // only what changed.
    virtual void refresh() { repaint(); }

    juce::Array<float> levels;
};
