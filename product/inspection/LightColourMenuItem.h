#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One colour preset of the microscope's two key lights, drawn as two swatches and its name.
class LightColourMenuItem : public juce::Component
{
public:
    LightColourMenuItem (juce::Colour a, juce::Colour b, const juce::String& presetName)
        : colourA (a), colourB (b), name (presetName)
    {
    }

    void paint (juce::Graphics&) override;

    juce::Colour colourA, colourB;
    juce::String name;
};
