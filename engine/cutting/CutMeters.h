#pragma once

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/FirstOrderFilter.h"
#include "engine/dsp/StereoFrame.h"

#include <array>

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
    // One section run on four signals at once, one per vector lane: the drive's left and
    // right and the cut's left and right through the weighting, or the error's and the
    // power's left and right through the comparison. The four share the coefficients; each
    // lane keeps its own direct form I history.
    struct LaneSection
    {
        BiquadCoefficients coefficients;
        double x1[4] = {}, x2[4] = {}, y1[4] = {}, y2[4] = {};
    };

    FirstOrderCoefficients widthDown, widthUp;
    FirstOrderState width;

    // A-weighting, then the RIAA de-emphasis.
    static constexpr int maxWeightingSections = 4;
    std::array<LaneSection, maxWeightingSections> weighting;
    int numWeightingSections = 0;
    LaneSection comparison;
    FirstOrderCoefficients distortionSmoother;
    FirstOrderState distortion;
};
