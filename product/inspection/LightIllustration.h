#pragma once

#include <array>

#include "product/inspection/LightColourMenuItem.h"
#include "ui/lookandfeel/LookAndFeelList.h"
#include "ui/foundations/ScalableButton.h"

// A small clickable picture of the microscope's lighting: a half circle over the subject
// with two lamps at plus and minus the light angle. A click opens the page's colour menu;
// choosing a preset broadcasts a change.
class LightIllustration : public ScalableButton,
                          public juce::ChangeBroadcaster
{
public:
    LightIllustration();

    void setLightAngle (float degrees);
    // Selects a preset (clamped to 0..2), repaints and broadcasts a change.
    void setColourIndex (int index);
    const LightColourMenuItem& currentPreset() const { return colourPresets[(size_t) colourIndex]; }

    // The colour menu's answer: 1..3 selects a preset; 0 (dismissed) changes nothing.
    static void lightMenuResult (int result, LightIllustration* illustration);

    void paintButton (juce::Graphics&, bool, bool) override;

    LookAndFeelList menuLookAndFeel;
    std::array<LightColourMenuItem, 3> colourPresets;
    float lightAngle = -2.0f;
    int colourIndex = 0;
};
