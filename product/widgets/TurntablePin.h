#pragma once

#include "ui/foundations/ScalableComp.h"

// The spindle at the platter's centre: a shaded metal pin with its shadow. Changes only
// with the size or the scale, so its owner buffers it.
class TurntablePin : public ScalableComp
{
public:
    TurntablePin() = default;

    void paint (juce::Graphics&) override;
    using ScalableComp::setScale;
    void setScale (float newScale, bool force) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TurntablePin)
};
