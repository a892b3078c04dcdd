/*
 * Converts the preferences once in the constructor; applyTo() can then configure many sliders
 * alike.
 */
#include "framework/editor/SliderSettings.h"

#include <juce_core/juce_core.h>

#include "ui/controls/BetterSlider.h"

SliderSettings::SliderSettings (int mode, int sensitivity, int increment)
{
    // Sensitivity 100 gives e = 0.5, 550 drag pixels and a velocity factor of 1.35; 200 gives 150
    // pixels and 2.1.
    const float e = 1.0f - (float) juce::jlimit (1, 200, sensitivity) / 200.0f;
    // Snapping turns velocity dragging off even in mode 0.
    velocityMode = mode == 0 && increment != 1;
    dragPixels = (int) (e * 800.0f) + 150;
    velocitySensitivity = (double) ((1.0f - e) * 1.5f + 0.6f);
    snapByDefault = increment == 1;
}

void SliderSettings::applyTo (BetterSlider& slider) const
{
    slider.setVelocityBasedMode (velocityMode);
    slider.setMouseDragSensitivity (dragPixels);
    slider.setVelocityModeParameters (velocitySensitivity, 1, 0.02, false);
    slider.snapByDefault = snapByDefault;
}
