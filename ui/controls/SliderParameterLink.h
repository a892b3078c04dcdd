#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VeltmoorAudioProcessor;

// Carries the edits of bound sliders to the processor as a user's edits: every drag
// (a wheel notch and a double-click arrive as drags too) is one host gesture around one
// undo step, and each value in between is a parameter edit. Sliders that are not
// BetterSliders bound to a parameter are ignored. Register it with each slider.
class SliderParameterLink : public juce::Slider::Listener
{
public:
    explicit SliderParameterLink (VeltmoorAudioProcessor& processorToEdit) : processor (processorToEdit) {}

    void sliderValueChanged (juce::Slider* slider) override;
    void sliderDragStarted (juce::Slider* slider) override;
    void sliderDragEnded (juce::Slider* slider) override;

private:
    // The bound parameter's index, or -1.
    static int boundIndex (juce::Slider* slider);

    VeltmoorAudioProcessor& processor;
};
