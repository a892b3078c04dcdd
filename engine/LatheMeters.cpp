/*
 * Rates the meters' filters, puts them in a starting state and turns the accumulated ratios into
 * displayed figures by taking square roots.
 */
#include "engine/LatheMeters.h"

#include <cmath>

void LatheMeters::prepare (double fs, double rpm)
{
    input.prepare (fs);
    cut.prepare (fs);
    playback.prepare (fs);
    widthDown = FirstOrderCoefficients::lowPass (318.30988618379064 / fs);
    widthUp = FirstOrderCoefficients::movingAverageLowPass (60.0 / rpm * fs);
}

void LatheMeters::reset (double grooveWidth) noexcept
{
    input.clearState();
    cut.reset();
    playback.reset();
    width.x1 = -0.5 * grooveWidth;
    // The steady state of widthDown for a constant input, so the follower starts settled instead
    // of creeping there from its old value.
    width.y = (widthDown.b0 + widthDown.b1) * width.x1 / (1.0 - widthDown.a1);
}

double LatheMeters::thdValue (bool pickupHeard) const noexcept
{
    const double cutPart = 0.5 * std::sqrt (cut.ratio());
    return pickupHeard ? cutPart + 0.5 * std::sqrt (playback.distortionRatio()) : cutPart;
}

double LatheMeters::snrValue() const noexcept
{
    return std::sqrt (playback.noiseRatio());
}
