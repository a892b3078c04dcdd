#pragma once

#include "engine/dsp/StereoLanes.h"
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
    template <typename SectionCount>
    void measureDistortionIn (SectionCount numSections, const StereoFrame* drive, const double* inner, const double* outer,
                              const double* halfWidth, int n, double excursionScale) noexcept;

    // The drive's left and right and the cut's left and right, or the error's and the
    // power's left and right, one per lane.
    using LaneHistory = stereolanes::LaneHistory<QuadLanes>;

    FirstOrderCoefficients widthDown, widthUp;
    FirstOrderState width;

    // A-weighting, then the RIAA de-emphasis, run on the drive and the cut side by side. A
    // section's input is the previous section's output, so the cascade keeps one history
    // per signal between sections: [0] its input, [k + 1] the output of section k.
    static constexpr int maxWeightingSections = 4;
    std::array<BiquadCoefficients, maxWeightingSections> weighting;
    std::array<LaneHistory, maxWeightingSections + 1> weightingHistory;
    int numWeightingSections = 0;
    BiquadCoefficients comparison;
    LaneHistory comparisonInput, comparisonOutput;
    FirstOrderCoefficients distortionSmoother;
    FirstOrderState distortion;
};
