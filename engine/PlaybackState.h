#pragma once

#include "engine/BiquadCoefficients.h"
#include "engine/FeedbackFilters.h"
#include "engine/FirstOrderFilter.h"
#include "engine/StereoBiquadCascade.h"
#include "engine/StereoBiquadSection.h"
#include "engine/StereoDelayLine.h"
#include "engine/WearModel.h"

#include <array>
#include <cstdint>

class PickupFilterBank;

// What the playback half of the model keeps between blocks besides the pickup and the
// defect generators: the pickup's delay and parity, the wear models, the running state of
// the unevenness, the feedback filters of "Lathe: Feedbk", the surface-noise sections, the
// fades of pickup changes and lathe monitoring, the velocity decoder and the playback meters.
class PlaybackState
{
public:
    // Output pairs per model sample of the pickup's own oversampling.
    static constexpr int internalFactor = 2;

    // Designs and sizes everything for the oversampled rate fs and the seed; bank's tracers
    // must be prepared for internalFactor * fs. Allocates.
    void prepare (std::int32_t seed, double fs, const PickupFilterBank& bank);

    // Clears every state, restarts the wear models and settles the fades (sizes stay).
    void reset() noexcept;

    // Oversampled samples by which the pickup delays the groove: the half-band pair and the
    // tracers' centre at the pickup's rate, made even by the parity.
    int getPickupLatency() const noexcept { return pickupLatency; }

    int pickupParity = 0;
    StereoDelayLine pickupLatencyDelay; // (mid, side) pairs
    WearModel wearL, wearR;
    BiquadState unevennessShapingState;
    std::int32_t unevennessStep = 0;
    std::array<double, 2> stickStepHeld {};
    FeedbackFilters feedback;
    StereoBiquadSection recordedNoiseSection, noiseMeterSection;

    std::uint32_t pickupChangeLength = 0, pickupChangeCounter = 0;
    bool pickupChangeRequested = false, pickupChangeFading = false;
    bool latheMonitoring = false;
    std::uint32_t monitorFadeLength = 0, monitorFadePosition = 0;

    FirstOrderCoefficients velocityDecode;
    std::array<FirstOrderState, 2> velocityDecodeState;

    StereoBiquadSection playbackErrorSection, playbackPowerSection, playbackNoiseSection;
    FirstOrderCoefficients playbackDistortionSmoother, playbackNoiseSmoother;
    FirstOrderState playbackDistortionState, playbackNoiseState;
    std::uint32_t ratioFadeLength = 0, ratioFadePosition = 0;
    bool ratioFadeDown = false;
    StereoBiquadSection referenceWeightingSection, pickupWeightingSection;
    StereoBiquadCascade referenceWeighting, midSideWeighting, noiseWeighting;

private:
    void prepareMeters (double fs);
    void rearmFades() noexcept;

    int pickupLatency = 0;
};
