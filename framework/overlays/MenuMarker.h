#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A blue disc with a white exclamation mark beside a tab that wants attention.
class MenuMarker : public juce::Component
{
public:
    void paint (juce::Graphics& g) override;
    void resized() override {}
};
