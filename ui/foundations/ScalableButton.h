#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A button that draws at the editor's UI scale; the base of the LED and of the
// illustrations that behave as buttons.
class ScalableButton : public juce::Button
{
public:
    ScalableButton() : juce::Button ({}) {}

    // Lays the button out again only when the scale changes.
    void setScale (float newScale);

    void resized() override {}
    void paintButton (juce::Graphics&, bool, bool) override {}

    bool layoutDirty = false;
    float scale = 1.0f;
};
