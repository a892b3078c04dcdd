#pragma once

#include "ui/lookandfeel/LookAndFeelCustom.h"

// The product look for rows of settings: check boxes that follow the UI scale, shadowed
// bold labels, combo boxes without a background whose text starts at their left edge.
class LookAndFeelList : public LookAndFeelCustom
{
public:
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&,
                           bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;
};
