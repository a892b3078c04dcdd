/*
 * Sizes and designs the filters, delays and fades of the playback half, and returns them to a
 * starting state. prepare derives the pickup's delay from the bank's tap counts and the other
 * lengths and coefficients from the oversampled rate; reset then clears histories but keeps
 * lengths and coefficients. Both place the fades through rearmFades, which reads lengths that
 * prepare sets, so prepare has to come first.
 */
#include "engine/PlaybackState.h"

#include "engine/AWeighting.h"
#include "engine/BiquadDesigns.h"
#include "engine/PickupFilterBank.h"
#include "engine/PlaybackEqualiser.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace
{
constexpr int riaaEncodeToPlacement = 2, riaaDecodeFromPlacement = 3;
constexpr double meterCorner = 13.7648, ratioSmootherCorner = 2.44312;

std::uint32_t roundedSamples (double samples)
{
    // Halves round up, so 2205.5 gives 2206; samples must not be negative, since the cast to
    // unsigned has no defined result then.
    return static_cast<std::uint32_t> (std::floor (samples + 0.5));
}

int branchTaps (const HalfBandFilter& stage)
{
    return static_cast<int> (stage.kernel.getRequestedCount());
}

// The complementary high-pass of the 30 kHz low-pass, with unit gain at 1 kHz.
FirstOrderCoefficients velocityDecoder (double fs)
{
    const auto c = FirstOrderCoefficients::lowPass (30000.0 / fs).complement();
    const auto z = std::polar (1.0, -2.0 * M_PI * 1000.0 / fs);
    // The response is evaluated at 1 kHz on the unit circle. Dividing only b0 and b1 by its
    // magnitude scales the output and leaves the pole a1 alone; a zero gain keeps the undivided
    // filter.
    const double gain = std::abs ((c.b0 + c.b1 * z) / (1.0 - c.a1 * z));
    return gain > 0.0 ? FirstOrderCoefficients { c.b0 / gain, c.b1 / gain, c.a1 } : c;
}
} // namespace

void PlaybackState::prepare (std::int32_t seed, double fs, const PickupFilterBank& bank)
{
    const int taps = branchTaps (bank.interpolator) + branchTaps (bank.decimator) + bank.tracerL.windowLength() / 2;
    pickupParity = taps % 2;
    // The parity makes the sum even, so the halving is exact: 41 taps give parity 1 and latency
    // (41 + 1 - 2) / 2 = 20, 40 taps give 0 and 19. Without the lower bound, zero taps would give
    // -1, a huge length once cast to unsigned.
    pickupLatency = std::max (0, (taps + pickupParity - 2) / internalFactor);
    pickupLatencyDelay.resize (static_cast<std::uint32_t> (pickupLatency), 0.0, 0.0, 0.0, 0.0);

    feedback.prepare (seed, fs);
    designRiaaFilter (recordedNoiseSection, riaaEncodeToPlacement, fs);
    designRiaaFilter (noiseMeterSection, riaaDecodeFromPlacement, fs);
    prepareMeters (fs);
    wearL.prepare (fs);
    wearR.prepare (fs);

    pickupChangeLength = roundedSamples (0.15 * fs);
    monitorFadeLength = roundedSamples (0.05 * fs);
    ratioFadeLength = roundedSamples (fs);
    rearmFades();
    velocityDecode = velocityDecoder (fs);
}

void PlaybackState::prepareMeters (double fs)
{
    // Corners are divided by fs, so the meters respond equally fast at every rate.
    const auto meterLowPass = BiquadDesign::lowPass (meterCorner / fs, 0.5);
    playbackErrorSection.coefficients = meterLowPass;
    playbackPowerSection.coefficients = meterLowPass;
    playbackNoiseSection.coefficients = meterLowPass;
    playbackDistortionSmoother = FirstOrderCoefficients::lowPass (ratioSmootherCorner / fs);
    playbackNoiseSmoother = playbackDistortionSmoother;
    designRiaaFilter (referenceWeightingSection, riaaDecodeFromPlacement, fs);
    designRiaaFilter (pickupWeightingSection, riaaDecodeFromPlacement, fs);
    designAWeighting (referenceWeighting, fs);
    designAWeighting (midSideWeighting, fs);
    designAWeighting (noiseWeighting, fs);
}

void PlaybackState::rearmFades() noexcept
{
    pickupChangeCounter = pickupChangeFading ? 0 : pickupChangeLength;
    monitorFadePosition = latheMonitoring ? 0 : monitorFadeLength;
    ratioFadePosition = ratioFadeDown ? 0 : ratioFadeLength;
}

void PlaybackState::reset() noexcept
{
    pickupLatencyDelay.clear();
    wearL.restartAtNextSample();
    wearR.restartAtNextSample();
    unevennessShapingState = {};
    unevennessStep = 0;
    stickStepHeld = {};
    feedback.clearState();
    for (auto* section : { &recordedNoiseSection, &noiseMeterSection, &playbackErrorSection, &playbackPowerSection,
                           &playbackNoiseSection, &referenceWeightingSection, &pickupWeightingSection })
        section->clearState();
    velocityDecodeState = {};
    playbackDistortionState = {};
    playbackNoiseState = {};
    referenceWeighting.clearState();
    midSideWeighting.clearState();
    noiseWeighting.clearState();

    // Cleared before rearmFades, which would otherwise put the pickup counter at 0 instead of its
    // full length. latheMonitoring and ratioFadeDown keep their values, so those two fades settle
    // at the end that their setting calls for.
    pickupChangeRequested = pickupChangeFading = false;
    rearmFades();
}
