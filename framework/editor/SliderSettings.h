#pragma once

class BetterSlider;

// How the user's slider preferences (drag mode, mouse sensitivity, increment mode)
// configure a parameter slider.
struct SliderSettings
{
    // mode 0 velocity, 1 linear; sensitivity 1..200 (clamped, so no drag length or
    // velocity factor turns negative); increment 1 snaps every drag.
    SliderSettings (int mode, int sensitivity, int increment);

    void applyTo (BetterSlider& slider) const;

    bool velocityMode;
    int dragPixels;
    double velocitySensitivity;
    bool snapByDefault;
};
