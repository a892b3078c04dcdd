#pragma once

#include "engine/dsp/StereoFrame.h"

// The high-frequency loss of the stylus tip: a stereo third-order filter whose corner
// follows the groove speed (radius and rpm). Feedback coefficients carry the sign with
// which they are added: y = b0 x + b1 x1 + b2 x2 + b3 x3 + a1 y1 + a2 y2 + a3 y3.
class StylusFilter
{
public:
    // Recomputes the coefficients from radius, sampleRate, rpm and pickupType; the state
    // is kept.
    void design();

    // The frames not marked skip, in place: both channels in the lanes of one register, each
    // lane with the difference equation above, term by term in its order.
    void process (StereoFrame* frames, const bool* skip, int n) noexcept;

    void clearState() noexcept { left = right = {}; }

    // The first-order corner of the type-4 tip for the present radius and speed (Hz).
    double midfiCorner() const;

    double b0 = 1.0, b1 = 0.0, b2 = 0.0, b3 = 0.0;
    double a0 = 1.0, a1 = 0.0, a2 = 0.0, a3 = 0.0;

    double radius = 0.1;
    double sampleRate = 96000.0;
    double rpm = 33.333333333333336;
    int pickupType = 2;

private:
    struct History
    {
        double x1 = 0.0, x2 = 0.0, x3 = 0.0, y1 = 0.0, y2 = 0.0, y3 = 0.0;
    };

    void designMidfi();
    void designShelf();

    History left, right;
};
