/*
 * Measures how far a test signal strays from its reference, and how loud noise is against a
 * signal, as smoothed power ratios between 0 and 1. Both sides of a comparison pass through
 * equally designed weighting filters, so the filters themselves add no difference. ErrorPower
 * turns the weighted pair into a ratio per frame, and a slower first-order filter steadies it for
 * the getters. In PlaybackQualityMeter the noise figure borrows the signal power that
 * measureDistortion last left in errorPower, so measureDistortion should run first in each frame.
 */
#include "engine/DistortionMeters.h"

#include "engine/AWeighting.h"
#include "engine/PlaybackEqualiser.h"
#include "engine/StereoFrameMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int riaaDecodeFromPlacement = 3;
constexpr double powerCornerHz = 13.7648;
constexpr double ratioCornerHz = 2.44312;

StereoFrame squared (StereoFrame x) noexcept { return { x.left * x.left, x.right * x.right }; }

// Zeroes the signal memory only; the smoother keeps its coefficients, so no new prepare is needed.
void clear (StereoBiquadCascade& cascade, StereoBiquadSection& section, FirstOrderFilter& smoother) noexcept
{
    cascade.clearState();
    section.clearState();
    smoother.x1 = smoother.y = 0.0;
}

void designWeighting (StereoBiquadCascade& cascade, StereoBiquadSection& section, double fs)
{
    designAWeighting (cascade, fs);
    designRiaaFilter (section, riaaDecodeFromPlacement, fs);
}
} // namespace

void ErrorPower::prepare (double fs)
{
    // Error and power share one smoothing, so their ratio does not swing merely because one lags
    // the other.
    error.coefficients = power.coefficients = BiquadDesign::lowPass (powerCornerHz / fs, 0.5);
}

void ErrorPower::clearState() noexcept
{
    error.clearState();
    power.clearState();
}

// The divisor is the power of the test signal, not of the reference. A steady test of 0.9 against
// 1.0 gives 0.01 / 0.81, about 0.012; 0.1 against 1.0 would give 81 and is held to 1. In silence
// the floor keeps the division valid and the result 0.
double ErrorPower::measure (StereoFrame test, StereoFrame reference) noexcept
{
    StereoFrame e = squared (test - reference), q = squared (test);
    error.process (e);
    power.process (q);
    // An error above the power (a test far below its reference) reads as 1, not more.
    auto ratio = [] (double err, double pow) { return err / std::max ({ pow, err, powerFloor }); };
    return (ratio (e.left, q.left) + ratio (e.right, q.right)) * 0.5;
}

void ErrorPower::presetPower (StereoFrame q) noexcept
{
    const auto& c = power.coefficients;
    const double denominator = 1.0 - c.a1 - c.a2;
    power.clearState();
    if (denominator == 0.0)
        return;
    // Gain at 0 Hz, with feedback terms that are added, hence 1 - a1 - a2. Filling the inputs with
    // x and the outputs with x * gain is the state a constant input would settle to. The error
    // section is left alone.
    const double gain = (c.b0 + c.b1 + c.b2) / denominator;
    for (auto [state, x] : { std::pair { &power.left, q.left }, std::pair { &power.right, q.right } })
    {
        state->x1 = state->x2 = x;
        state->y1 = state->y2 = x * gain;
    }
}

void CutDistortionMeter::prepare (double fs)
{
    designWeighting (referenceCascade, referenceSection, fs);
    designWeighting (testCascade, testSection, fs);
    errorPower.prepare (fs);
    smoother.c = FirstOrderCoefficients::lowPass (ratioCornerHz / fs);
}

void CutDistortionMeter::reset() noexcept
{
    clear (referenceCascade, referenceSection, smoother);
    // The smoother is shared by both calls; clearing it twice changes nothing.
    clear (testCascade, testSection, smoother);
    errorPower.clearState();
}

void CutDistortionMeter::process (StereoFrame drive, double innerWall, double outerWall, double halfWidth, double excursionScale) noexcept
{
    referenceCascade.process (drive);
    referenceSection.process (drive);
    // Takes the resting groove off each wall and leaves the modulation. With halfWidth -30, walls
    // at -28 and 33 give 2 and 3.
    StereoFrame cut { innerWall - halfWidth, outerWall + halfWidth };
    testCascade.process (cut);
    testSection.process (cut);
    // One scale on both signals cancels in the ratio; it only decides how they stand against
    // powerFloor. excursionScale must not be zero.
    const double inverse = 1.0 / excursionScale;
    smoother.process (errorPower.measure (cut * inverse, drive * inverse));
}

void PlaybackQualityMeter::prepare (double fs)
{
    designWeighting (referenceWeighting, referenceSection, fs);
    designWeighting (pickupWeighting, pickupSection, fs);
    designWeighting (noiseWeighting, noiseSection, fs);
    errorPower.prepare (fs);
    // Copied from errorPower, so this has to follow its prepare.
    noisePower.coefficients = errorPower.power.coefficients;
    distortionSmoother.c = noiseSmoother.c = FirstOrderCoefficients::lowPass (ratioCornerHz / fs);
    // One second in frames, at least 1 because fadeDistortion divides by it. Starting at the full
    // length means no fade-in at first.
    fadeLength = std::max (1u, static_cast<std::uint32_t> (std::floor (fs + 0.5)));
    fadePosition = fadeLength;
}

void PlaybackQualityMeter::reset() noexcept
{
    clear (referenceWeighting, referenceSection, distortionSmoother);
    clear (pickupWeighting, pickupSection, noiseSmoother);
    noiseWeighting.clearState();
    noiseSection.clearState();
    errorPower.clearState();
    noisePower.clearState();
    fadePosition = fadeLength;
}

void PlaybackQualityMeter::measureDistortion (StereoFrame reference, StereoFrame pickup, StereoFrame wear, bool designChanged,
                                              bool fadeDown) noexcept
{
    referenceWeighting.process (reference);
    StereoFrame r = fromMidSide (reference);
    referenceSection.process (r);

    pickupWeighting.process (pickup);
    // wear is already left and right, so it joins after the conversion and passes only through
    // pickupSection.
    StereoFrame p = fromMidSide (pickup) + wear;
    pickupSection.process (p);

    const double inverse = 1.0 / playbackScale;
    p = p * inverse;
    // Must come before measure, or the new pickup's error would be divided by a power still
    // settling from the old one.
    if (designChanged)
        errorPower.presetPower ({ p.left * p.left, p.right * p.right });
    distortionSmoother.process (fadeDistortion (errorPower.measure (p, r * inverse), fadeDown));
}

// Scales first and steps afterwards. With a length of 4, fading down gives 1, 3/4, 1/2, 1/4, then
// 0; a reversal carries on from the current position. The test against 0 keeps the unsigned
// counter from wrapping.
double PlaybackQualityMeter::fadeDistortion (double m, bool fadeDown) noexcept
{
    if (fadePosition != fadeLength)
        m *= static_cast<double> (fadePosition) / fadeLength;
    if (fadeDown)
        fadePosition -= fadePosition > 0 ? 1 : 0;
    else
        fadePosition += fadePosition < fadeLength ? 1 : 0;
    return m;
}

void PlaybackQualityMeter::measureNoise (StereoFrame noise) noexcept
{
    StereoFrame n = fromMidSide (noise);
    noiseSection.process (n);
    // The same scale as the pickup, so that both powers can be compared.
    n = n * (1.0 / playbackScale);
    noiseWeighting.process (n);
    n = squared (n);
    noisePower.process (n);
    const double noiseLevel = (noisePower.left.y1 + noisePower.right.y1) * 0.5;
    const double signalLevel = errorPower.meanPower();
    // Channels are averaged before dividing, unlike in ErrorPower::measure. Noise louder than the
    // signal reads 1.
    noiseSmoother.process (noiseLevel / std::max ({ noiseLevel, signalLevel, ErrorPower::powerFloor }));
}
