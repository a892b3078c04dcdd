#pragma once

#include "ui/lookandfeel/LookAndFeelCustom.h"

// The product look without backgrounds: buttons, combo boxes and labels draw only their
// text (labels with a shadow), popup menus are dark, text editors and slider text boxes
// light.
class LookAndFeelNakedButton : public LookAndFeelCustom
{
public:
    LookAndFeelNakedButton();

    // The colours set after the product look's own: its ids in the same order, without the
    // label's editing text colour, with 27 of them changed.
    static const std::vector<ColourSetting>& nakedColourTable();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&,
                         bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;
    juce::Label* createSliderTextBox (juce::Slider&) override;

protected:
    // Where a naked button's text goes: right-aligned, inset from top and bottom by up to 4.
    static juce::Rectangle<int> textArea (const juce::Button&);
};
