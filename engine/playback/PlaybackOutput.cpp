#include "engine/playback/PlaybackOutput.h"

#include "engine/playback/PickupFilterBank.h"
#include "engine/dsp/PlaybackEqualiser.h"

#include <cmath>
#include <complex>

namespace
{
constexpr int riaaVariedDecodeFromPlacement = 7;

FirstOrderCoefficients normalisedAt1k (FirstOrderCoefficients c, double fs)
{
    const auto z = std::polar (1.0, -2.0 * M_PI * 1000.0 / fs);
    const double gain = std::abs ((c.b0 + c.b1 * z) / (1.0 - c.a1 * z));
    return { c.b0 / gain, c.b1 / gain, c.a1 };
}

// The high-pass complement of a first-order low-pass at 30 kHz: a differentiator below its
// corner. Where the low-pass is the pass-through its complement is zero, and the plain
// differentiator takes its place.
FirstOrderCoefficients velocityDesign (double fs)
{
    const auto lowPass = FirstOrderCoefficients::lowPass (30000.0 / fs);
    const bool passThrough = lowPass.b0 == 1.0 && lowPass.b1 == 0.0 && lowPass.a1 == 0.0;
    return normalisedAt1k (passThrough ? FirstOrderCoefficients { 1.0, -1.0, 0.0 } : lowPass.complement(), fs);
}
} // namespace

void PlaybackOutput::prepare (double fs)
{
    velocitySet = velocityDesign (fs);
}

void PlaybackOutput::designDecoders (std::int32_t seed, double fs, double spread)
{
    designPlaybackEq (outputEqL, riaaVariedDecodeFromPlacement, seed + 13, fs, spread);
    designPlaybackEq (outputEqR, riaaVariedDecodeFromPlacement, seed + 14, fs, spread);
}

void PlaybackOutput::reset() noexcept
{
    outputEqL.clearState();
    outputEqR.clearState();
    velocity[0] = velocity[1] = {};
}

StereoFrame PlaybackOutput::equalise (PickupFilterBank& bank, StereoFrame x) noexcept
{
    const double mid = bank.resonanceL.process (x.left), side = bank.resonanceR.process (x.right);
    const auto& m = bank.crosstalk;
    const double p = m.sin1, q1 = m.cos1, r = m.sin2, q2 = m.cos2;
    return { (mid * (p + q1) + side * (r - q2)) * M_SQRT1_2, (side * (r + q2) + mid * (p - q1)) * M_SQRT1_2 };
}

StereoFrame PlaybackOutput::decode (StereoFrame x, double excursionScale) noexcept
{
    StereoFrame y { (x.left + x.right) / excursionScale, (x.left - x.right) / excursionScale };
    switch (riaaDecodeMode)
    {
        case placementDecode:
            return { y.left * placementGain, y.right * placementGain };
        case velocityDecode:
            return { velocity[0].process (velocitySet, y.left), velocity[1].process (velocitySet, y.right) };
        default:
            return { outputEqL.process (y.left), outputEqR.process (y.right) };
    }
}
