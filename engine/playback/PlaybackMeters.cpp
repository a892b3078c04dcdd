#include "engine/playback/PlaybackMeters.h"

#include "engine/dsp/AWeighting.h"
#include "engine/dsp/PlaybackEqualiser.h"
#include "engine/dsp/StereoFrameMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int riaaDecodeFromPlacement = 3;

StereoFrame squared (StereoFrame x) noexcept { return { x.left * x.left, x.right * x.right }; }

double meanOutput (const StereoBiquadSection& s) noexcept { return (s.left.y1 + s.right.y1) * 0.5; }

// An error above the power (a test far below its reference) reads as 1, not more.
double ratio (double error, double power) noexcept
{
    return error / std::max ({ power, error, PlaybackMeters::powerFloor });
}
} // namespace

void PlaybackMeters::prepare (double fs)
{
    for (auto* w : { &referenceWeighting, &pickupWeighting, &noiseWeighting })
        designAWeighting (*w, fs);
    for (auto* s : { &referenceSection, &pickupSection, &noiseSection })
        designRiaaFilter (*s, riaaDecodeFromPlacement, fs);
    errorPower.coefficients = signalPower.coefficients = noisePower.coefficients = BiquadDesign::lowPass (13.7648 / fs, 0.5);
    smoother = FirstOrderCoefficients::lowPass (2.44312 / fs);
    fadeLength = std::max (1u, static_cast<std::uint32_t> (std::floor (fs + 0.5)));
    clearState();
}

void PlaybackMeters::clearState() noexcept
{
    for (auto* w : { &referenceWeighting, &pickupWeighting, &noiseWeighting })
        w->clearState();
    for (auto* s : { &referenceSection, &pickupSection, &noiseSection, &errorPower, &signalPower, &noisePower })
        s->clearState();
    distortion = noise = {};
    fadePosition = fadeLength;
}

void PlaybackMeters::measureDistortion (StereoFrame reference, StereoFrame pickup, StereoFrame wear, bool designChanged,
                                        bool fadeDown) noexcept
{
    referenceWeighting.process (reference);
    StereoFrame r = fromMidSide (reference);
    referenceSection.process (r);

    pickupWeighting.process (pickup);
    StereoFrame p = fromMidSide (pickup) + wear;
    pickupSection.process (p);

    const double inverse = 1.0 / playbackScale;
    p = p * inverse;
    if (designChanged)
        presetPower (squared (p));
    distortion.process (smoother, fadeDistortion (errorRatio (p, r * inverse), fadeDown));
}

double PlaybackMeters::errorRatio (StereoFrame test, StereoFrame reference) noexcept
{
    StereoFrame e = squared (test - reference), q = squared (test);
    errorPower.process (e);
    signalPower.process (q);
    return (ratio (errorPower.left.y1, signalPower.left.y1) + ratio (errorPower.right.y1, signalPower.right.y1)) * 0.5;
}

void PlaybackMeters::presetPower (StereoFrame q) noexcept
{
    const auto& c = signalPower.coefficients;
    const double denominator = 1.0 - c.a1 - c.a2;
    signalPower.clearState();
    if (denominator == 0.0)
        return;
    const double gain = (c.b0 + c.b1 + c.b2) / denominator;
    signalPower.left = { q.left, q.left, q.left * gain, q.left * gain };
    signalPower.right = { q.right, q.right, q.right * gain, q.right * gain };
}

double PlaybackMeters::fadeDistortion (double m, bool fadeDown) noexcept
{
    if (fadePosition != fadeLength)
        m *= static_cast<double> (fadePosition) / fadeLength;
    if (fadeDown)
        fadePosition -= fadePosition > 0 ? 1 : 0;
    else
        fadePosition += fadePosition < fadeLength ? 1 : 0;
    return m;
}

void PlaybackMeters::measureNoise (StereoFrame surface) noexcept
{
    StereoFrame n = fromMidSide (surface);
    noiseSection.process (n);
    n = n * (1.0 / playbackScale);
    noiseWeighting.process (n);
    n = squared (n);
    noisePower.process (n);
    const double noiseLevel = meanOutput (noisePower);
    noise.process (smoother, noiseLevel / std::max ({ noiseLevel, meanOutput (signalPower), powerFloor }));
}

double thdValue (double cutRatio, double playbackRatio, bool pickupHeard) noexcept
{
    const double cutPart = 0.5 * std::sqrt (cutRatio);
    return pickupHeard ? cutPart + 0.5 * std::sqrt (playbackRatio) : cutPart;
}
