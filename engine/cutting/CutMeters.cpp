#include "engine/cutting/CutMeters.h"

#include "engine/dsp/AWeighting.h"
#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/PlaybackEqualiser.h"

#include <algorithm>

namespace
{
// Power below which a channel counts as silent in the distortion ratio.
constexpr double powerFloor = 2.5e-13;
} // namespace

void CutMeters::prepare (double fs, double rpm)
{
    widthDown = FirstOrderCoefficients::lowPass (318.30988618379064 / fs);
    widthUp = FirstOrderCoefficients::movingAverageLowPass (60.0 / rpm * fs);

    cutErrorSection.coefficients = BiquadDesign::lowPass (13.7648 / fs, 0.5);
    cutPowerSection.coefficients = cutErrorSection.coefficients;
    distortionSmoother = FirstOrderCoefficients::lowPass (2.44312 / fs);
    designRiaaFilter (cutReferenceSection, 3, fs);
    designRiaaFilter (cutTestSection, 3, fs);
    designAWeighting (cutReferenceCascade, fs);
    designAWeighting (cutTestCascade, fs);
}

void CutMeters::clearState (double halfWidth) noexcept
{
    width.x1 = halfWidth;
    width.y1 = (widthDown.b0 + widthDown.b1) * halfWidth / (1.0 - widthDown.a1);
    cutReferenceCascade.clearState();
    cutTestCascade.clearState();
    for (auto* section : { &cutReferenceSection, &cutTestSection, &cutErrorSection, &cutPowerSection })
        section->clearState();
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

void CutMeters::measureDistortion (const StereoFrame* drive, const double* inner, const double* outer,
                                   const double* halfWidth, int n, double excursionScale) noexcept
{
    for (int i = 0; i < n; ++i)
    {
        const StereoFrame ref = weighted (cutReferenceCascade, cutReferenceSection, drive[i], excursionScale);
        const StereoFrame cut = weighted (cutTestCascade, cutTestSection, { inner[i] - halfWidth[i], outer[i] + halfWidth[i] },
                                         excursionScale);
        StereoFrame error { (cut.left - ref.left) * (cut.left - ref.left), (cut.right - ref.right) * (cut.right - ref.right) };
        StereoFrame power { cut.left * cut.left, cut.right * cut.right };
        cutErrorSection.process (error);
        cutPowerSection.process (power);
        // An error above the power (walls held far below the drive) reads as 1, not more.
        const double m = (error.left / std::max ({ power.left, error.left, powerFloor })
                          + error.right / std::max ({ power.right, error.right, powerFloor })) / 2.0;
        distortion.process (distortionSmoother, m);
    }
}

StereoFrame CutMeters::weighted (StereoBiquadCascade& cascade, StereoBiquadSection& section, StereoFrame frame,
                                 double excursionScale) noexcept
{
    cascade.process (frame);
    section.process (frame);
    return { frame.left / excursionScale, frame.right / excursionScale };
}
