#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The settings panel's picture of a mouse with two captions: ticked, the left button
// drags continuously and the right one steps; unticked, the other way round.
class MouseToggleButton : public juce::ToggleButton
{
public:
    MouseToggleButton();

    void resized() override {}
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    // A two-button mouse seen from above, with its wheel: filled outlines only.
    static juce::Path makeMouseOutline();

private:
    juce::Path outline;
};
