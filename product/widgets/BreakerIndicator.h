#pragma once

#include "ui/foundations/ScalableComp.h"

// The banner over the lathe meters while the virtual circuit breaker has tripped: a dark
// rounded panel with a lightning glyph, "Circuit Breaker Tripped" and a "Reset" button.
// The owner shows and hides it and listens to the button.
class BreakerIndicator : public ScalableComp
{
public:
    BreakerIndicator();

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton resetButton { "Reset" };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BreakerIndicator)
};
