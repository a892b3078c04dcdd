#include "engine/cutting/CutMeters.h"

#include "engine/dsp/AWeighting.h"
#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/PlaybackEqualiser.h"
#include "engine/dsp/TargetClones.h"

#include "engine/dsp/StereoBiquadCascade.h"
#include "engine/dsp/StereoBiquadSection.h"

#include <algorithm>
#include <type_traits>

namespace
{
// Power below which a channel counts as silent in the distortion ratio.
constexpr double powerFloor = 2.5e-13;

using Lanes = QuadLanes;
using stereolanes::filter;
using History = stereolanes::HeldHistory<Lanes>;
} // namespace

void CutMeters::prepare (double fs, double rpm)
{
    widthDown = FirstOrderCoefficients::lowPass (318.30988618379064 / fs);
    widthUp = FirstOrderCoefficients::movingAverageLowPass (60.0 / rpm * fs);

    comparison = BiquadDesign::lowPass (13.7648 / fs, 0.5);
    distortionSmoother = FirstOrderCoefficients::lowPass (2.44312 / fs);

    StereoBiquadCascade aWeighting;
    designAWeighting (aWeighting, fs);
    StereoBiquadSection riaa;
    designRiaaFilter (riaa, 3, fs);
    numWeightingSections = std::min (aWeighting.getNumSections() + 1, maxWeightingSections);
    for (int k = 0; k + 1 < numWeightingSections; ++k)
        weighting[(std::size_t) k] = aWeighting.sections[(std::size_t) k].coefficients;
    weighting[(std::size_t) numWeightingSections - 1] = riaa.coefficients;
}

void CutMeters::clearState (double halfWidth) noexcept
{
    width.x1 = halfWidth;
    width.y1 = (widthDown.b0 + widthDown.b1) * halfWidth / (1.0 - widthDown.a1);
    weightingHistory = {};
    comparisonInput = comparisonOutput = {};
    distortion = {};
}

// Both coefficient sets run side by side in lanes (up, down) and the rise or fall then picks
// one, so that the choice stays off the feedback path from one frame to the next.
GRAVORA_TARGET_CLONES ("avx2", "default") void CutMeters::followWidth (const StereoFrame* drive, const double* halfWidth, int n) noexcept
{
    const StereoLanes b0 { widthUp.b0, widthDown.b0 }, b1 { widthUp.b1, widthDown.b1 }, a1 { widthUp.a1, widthDown.a1 };
    // The output in both lanes, so that it feeds both sets without a shuffle.
    StereoLanes y1 { width.y1, width.y1 };
    double x1 = width.x1;
    for (int i = 0; i < n; ++i)
    {
        const double s = (drive[i].left - drive[i].right) * 0.5 + halfWidth[i];
        const StereoLanes y = b0 * s + b1 * x1 + a1 * y1;
        y1 = y1 <= s ? __builtin_shufflevector (y, y, 0, 0) : __builtin_shufflevector (y, y, 1, 1);
        x1 = s;
    }
    width = { x1, y1[0] };
}

template <typename SectionCount>
[[gnu::always_inline]] inline void CutMeters::measureDistortionIn (SectionCount numSections, const StereoFrame* drive,
                                                                   const double* inner, const double* outer,
                                                                   const double* halfWidth, int n,
                                                                   double excursionScale) noexcept
{
    std::array<History, maxWeightingSections + 1> history;
    for (int k = 0; k <= numSections; ++k)
        history[(std::size_t) k] = History (weightingHistory[(std::size_t) k]);
    History compareIn (comparisonInput), compareOut (comparisonOutput);
    FirstOrderState smoothed = distortion;
    const StereoLanes floor { powerFloor, powerFloor };

    // The weighting and the comparison run as two loops over a chunk: each frame's path
    // through both is too long for the processor to overlap enough frames in one loop.
    constexpr int chunk = 64;
    Lanes weighted[chunk];
    for (int first = 0; first < n; first += chunk)
    {
        const int count = std::min (chunk, n - first);
        for (int i = 0; i < count; ++i)
        {
            const int j = first + i;
            Lanes x { drive[j].left, drive[j].right, inner[j] - halfWidth[j], outer[j] + halfWidth[j] };
            stereolanes::cascade (weighting.data(), history.data(), numSections, x);
            weighted[i] = x;
        }
        for (int i = 0; i < count; ++i)
        {
            const Lanes x = weighted[i] / excursionScale;
            // The cut against the reference in lanes 0 and 1, the cut alone in 2 and 3.
            const Lanes difference = Lanes { x[2], x[3], x[2], x[3] } - Lanes { x[0], x[1], 0.0, 0.0 };
            Lanes compared = difference * difference;
            filter (comparison, compared, compareIn, compareOut);
            compareOut.push (compared);
            // An error above the power (walls held far below the drive) reads as 1, not more.
            const StereoLanes error { compared[0], compared[1] }, power { compared[2], compared[3] };
            const StereoLanes ratio = stereolanes::boundedRatio (error, power, floor);
            smoothed.process (distortionSmoother, (ratio[0] + ratio[1]) / 2.0);
        }
    }

    for (int k = 0; k <= numSections; ++k)
        history[(std::size_t) k].storeTo (weightingHistory[(std::size_t) k]);
    compareIn.storeTo (comparisonInput);
    compareOut.storeTo (comparisonOutput);
    distortion = smoothed;
}

// The reference (the drive) and the cut (the walls) go through the same weighting, so they
// share its lanes; the error and the power share the comparison's. The cascade's length is
// known at compile time in practice, which lets every history stay in a register.
GRAVORA_EXACT_TARGET_CLONES ("arch=x86-64-v4", "avx2", "default") void
    CutMeters::measureDistortion (const StereoFrame* drive, const double* inner, const double* outer,
                                  const double* halfWidth, int n, double excursionScale) noexcept
{
    if (numWeightingSections == maxWeightingSections)
        measureDistortionIn (std::integral_constant<int, maxWeightingSections>(), drive, inner, outer, halfWidth, n,
                             excursionScale);
    else
        measureDistortionIn (numWeightingSections, drive, inner, outer, halfWidth, n, excursionScale);
}
