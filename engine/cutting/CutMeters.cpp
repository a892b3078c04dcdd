#include "engine/cutting/CutMeters.h"

#include "engine/dsp/AWeighting.h"
#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/PlaybackEqualiser.h"
#include "engine/dsp/TargetClones.h"

#include "engine/cutting/StereoLanes.h"
#include "engine/dsp/StereoBiquadCascade.h"
#include "engine/dsp/StereoBiquadSection.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace
{
// Power below which a channel counts as silent in the distortion ratio.
constexpr double powerFloor = 2.5e-13;

using Lanes = double __attribute__ ((vector_size (32)));

// A LaneHistory held in registers over a block.
struct HeldHistory
{
    Lanes x1, x2;

    void push (const Lanes& x) noexcept
    {
        x2 = x1;
        x1 = x;
    }
};

template <typename History>
HeldHistory hold (const History& h) noexcept
{
    HeldHistory held;
    std::memcpy (&held.x1, h.x1, sizeof held.x1);
    std::memcpy (&held.x2, h.x2, sizeof held.x2);
    return held;
}

template <typename History>
void release (const HeldHistory& held, History& h) noexcept
{
    std::memcpy (h.x1, &held.x1, sizeof held.x1);
    std::memcpy (h.x2, &held.x2, sizeof held.x2);
}

// Replaces x by the section's output and moves it into the input history; the output
// history is the next section's input, pushed there. Each lane sums in the order of a
// scalar section (b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2), so each gives bit for bit what one
// channel of a stereo section would.
[[gnu::always_inline]] inline void filter (const BiquadCoefficients& c, Lanes& x, HeldHistory& in, const HeldHistory& out) noexcept
{
    const Lanes y = c.b0 * x + c.b1 * in.x1 + c.b2 * in.x2 + c.a1 * out.x1 + c.a2 * out.x2;
    in.push (x);
    x = y;
}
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
void CutMeters::followWidth (const StereoFrame* drive, const double* halfWidth, int n) noexcept
{
    const StereoLanes b0 { widthUp.b0, widthDown.b0 }, b1 { widthUp.b1, widthDown.b1 }, a1 { widthUp.a1, widthDown.a1 };
    double x1 = width.x1, y1 = width.y1;
    for (int i = 0; i < n; ++i)
    {
        const double s = (drive[i].left - drive[i].right) * 0.5 + halfWidth[i];
        const StereoLanes y = b0 * s + b1 * x1 + a1 * y1;
        const StereoMask up = StereoLanes { y1, y1 } <= s;
        y1 = (up ? y : __builtin_shufflevector (y, y, 1, 0))[0];
        x1 = s;
    }
    width = { x1, y1 };
}

template <typename SectionCount>
[[gnu::always_inline]] inline void CutMeters::measureDistortionIn (SectionCount numSections, const StereoFrame* drive,
                                                                   const double* inner, const double* outer,
                                                                   const double* halfWidth, int n,
                                                                   double excursionScale) noexcept
{
    std::array<HeldHistory, maxWeightingSections + 1> history;
    for (int k = 0; k <= numSections; ++k)
        history[(std::size_t) k] = hold (weightingHistory[(std::size_t) k]);
    HeldHistory compareIn = hold (comparisonInput), compareOut = hold (comparisonOutput);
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
            for (int k = 0; k < numSections; ++k)
                filter (weighting[(std::size_t) k], x, history[(std::size_t) k], history[(std::size_t) k + 1]);
            history[(std::size_t) numSections].push (x);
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
            const StereoLanes ratio = error / stereolanes::max (stereolanes::max (power, error), floor);
            smoothed.process (distortionSmoother, (ratio[0] + ratio[1]) / 2.0);
        }
    }

    for (int k = 0; k <= numSections; ++k)
        release (history[(std::size_t) k], weightingHistory[(std::size_t) k]);
    release (compareIn, comparisonInput);
    release (compareOut, comparisonOutput);
    distortion = smoothed;
}

// The reference (the drive) and the cut (the walls) go through the same weighting, so they
// share its lanes; the error and the power share the comparison's. The cascade's length is
// known at compile time in practice, which lets every history stay in a register.
GRAVORA_TARGET_CLONES ("arch=x86-64-v4", "avx2", "default") __attribute__ ((optimize ("fp-contract=off"))) void
    CutMeters::measureDistortion (const StereoFrame* drive, const double* inner, const double* outer,
                                  const double* halfWidth, int n, double excursionScale) noexcept
{
    if (numWeightingSections == maxWeightingSections)
        measureDistortionIn (std::integral_constant<int, maxWeightingSections>(), drive, inner, outer, halfWidth, n,
                             excursionScale);
    else
        measureDistortionIn (numWeightingSections, drive, inner, outer, halfWidth, n, excursionScale);
}
