#include "engine/cutting/CutMeters.h"

#include "engine/dsp/AWeighting.h"
#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/PlaybackEqualiser.h"
#include "engine/dsp/TargetClones.h"

#include "engine/dsp/StereoBiquadCascade.h"
#include "engine/dsp/StereoBiquadSection.h"

#include <algorithm>
#include <cstring>

namespace
{
// Power below which a channel counts as silent in the distortion ratio.
constexpr double powerFloor = 2.5e-13;

using Lanes = double __attribute__ ((vector_size (32)));

// Each lane sums in the order of a scalar section (b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2),
// so each gives bit for bit what one channel of a stereo section would.
template <typename LaneSection>
[[gnu::always_inline]] inline void processLanes (LaneSection& s, Lanes& x) noexcept
{
    Lanes x1, x2, y1, y2;
    std::memcpy (&x1, s.x1, sizeof x1);
    std::memcpy (&x2, s.x2, sizeof x2);
    std::memcpy (&y1, s.y1, sizeof y1);
    std::memcpy (&y2, s.y2, sizeof y2);
    const auto& c = s.coefficients;
    const Lanes y = c.b0 * x + c.b1 * x1 + c.b2 * x2 + c.a1 * y1 + c.a2 * y2;
    std::memcpy (s.x2, &x1, sizeof x1);
    std::memcpy (s.x1, &x, sizeof x);
    std::memcpy (s.y2, &y1, sizeof y1);
    std::memcpy (s.y1, &y, sizeof y);
    x = y;
}
} // namespace

void CutMeters::prepare (double fs, double rpm)
{
    widthDown = FirstOrderCoefficients::lowPass (318.30988618379064 / fs);
    widthUp = FirstOrderCoefficients::movingAverageLowPass (60.0 / rpm * fs);

    comparison.coefficients = BiquadDesign::lowPass (13.7648 / fs, 0.5);
    distortionSmoother = FirstOrderCoefficients::lowPass (2.44312 / fs);

    StereoBiquadCascade aWeighting;
    designAWeighting (aWeighting, fs);
    StereoBiquadSection riaa;
    designRiaaFilter (riaa, 3, fs);
    numWeightingSections = std::min (aWeighting.getNumSections() + 1, maxWeightingSections);
    for (int k = 0; k + 1 < numWeightingSections; ++k)
        weighting[(std::size_t) k].coefficients = aWeighting.sections[(std::size_t) k].coefficients;
    weighting[(std::size_t) numWeightingSections - 1].coefficients = riaa.coefficients;
}

void CutMeters::clearState (double halfWidth) noexcept
{
    width.x1 = halfWidth;
    width.y1 = (widthDown.b0 + widthDown.b1) * halfWidth / (1.0 - widthDown.a1);
    for (auto& section : weighting)
        section = { section.coefficients };
    comparison = { comparison.coefficients };
    distortion = {};
}

void CutMeters::followWidth (const StereoFrame* drive, const double* halfWidth, int n) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const double s = (drive[i].left - drive[i].right) * 0.5 + halfWidth[i];
        width.process (width.y1 <= s ? widthUp : widthDown, s);
    }
}

// The reference (the drive) and the cut (the walls) go through the same weighting, so they
// share its lanes; the error and the power share the comparison's.
GRAVORA_TARGET_CLONES ("avx2", "default") void
    CutMeters::measureDistortion (const StereoFrame* drive, const double* inner, const double* outer,
                                  const double* halfWidth, int n, double excursionScale) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        Lanes x { drive[i].left, drive[i].right, inner[i] - halfWidth[i], outer[i] + halfWidth[i] };
        for (int k = 0; k < numWeightingSections; ++k)
            processLanes (weighting[(std::size_t) k], x);
        x = x / excursionScale;

        const double errorLeft = (x[2] - x[0]) * (x[2] - x[0]), errorRight = (x[3] - x[1]) * (x[3] - x[1]);
        Lanes compared { errorLeft, errorRight, x[2] * x[2], x[3] * x[3] };
        processLanes (comparison, compared);
        // An error above the power (walls held far below the drive) reads as 1, not more.
        const double m = (compared[0] / std::max ({ compared[2], compared[0], powerFloor })
                          + compared[1] / std::max ({ compared[3], compared[1], powerFloor })) / 2.0;
        distortion.process (distortionSmoother, m);
    }
}
