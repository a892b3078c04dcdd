#pragma once

#include "ui/foundations/ScalableComp.h"

// The turntable's platter seen from the front and above: base, rim, brushed top surface and
// the grooves of its mat. Changes only with the size or the scale, so its owner buffers it.
class TurntableBackground : public ScalableComp
{
public:
    TurntableBackground() = default;

    void paint (juce::Graphics&) override;
    using ScalableComp::setScale;
    void setScale (float newScale, bool force) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TurntableBackground)
};
