#pragma once

#include "ui/lookandfeel/LookAndFeelOverlay.h"

// Check boxes of the settings panel: an overlay box with a black FontAwesome tick.
class LookAndFeelOverlayCheckbox : public LookAndFeelOverlay
{
public:
    LookAndFeelOverlayCheckbox();

    void drawTickBox (juce::Graphics&, juce::Component&, float x, float y, float w, float h,
                      bool ticked, bool enabled, bool highlighted, bool down) override;
};
