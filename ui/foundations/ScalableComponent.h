#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The scale-carrying base of the frequency plots: owners write scale themselves and then
// lay the component out or repaint it.
class ScalableComponent : public juce::Component
{
public:
    void paint (juce::Graphics&) override {}
    void resized() override {}

    float scale = 1.0f;
};
