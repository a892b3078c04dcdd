#pragma once

#include "engine/dsp/FirstOrderFilter.h"
#include "engine/dsp/StereoBiquadCascade.h"
#include "engine/dsp/StereoBiquadSection.h"

// Meters of the cut: the groove width as the walls follow it (a wider groove at once, a
// narrower one over a revolution), and the distortion of the carved walls against the drive,
// both A-weighted and RIAA de-emphasised.
class CutMeters
{
public:
    void prepare (double fs, double rpm);

    // Clears the distortion meter and settles the width follower at halfWidth.
    void clearState (double halfWidth) noexcept;

    // Follows the half-width s = (L - R)/2 + W of n frames of drive D and half-width W.
    void followWidth (const StereoFrame* drive, const double* halfWidth, int n) noexcept;

    // Compares the walls A and B, moved back by the half-width, with the drive; both are
    // measured in audio units (metres over the excursion scale).
    void measureDistortion (const StereoFrame* drive, const double* inner, const double* outer, const double* halfWidth,
                            int n, double excursionScale) noexcept;

    // Negative half-width (m).
    double getWidth() const noexcept { return width.y1; }
    double getDistortionRatio() const noexcept { return distortion.y1; }

private:
    static StereoFrame weighted (StereoBiquadCascade& cascade, StereoBiquadSection& section, StereoFrame frame,
                                 double excursionScale) noexcept;

    FirstOrderCoefficients widthDown, widthUp;
    FirstOrderState width;

    StereoBiquadCascade cutReferenceCascade, cutTestCascade;
    StereoBiquadSection cutReferenceSection, cutTestSection, cutErrorSection, cutPowerSection;
    FirstOrderCoefficients distortionSmoother;
    FirstOrderState distortion;
};
