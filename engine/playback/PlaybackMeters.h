#pragma once

#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/FirstOrderFilter.h"
#include "engine/dsp/StereoBiquadCascade.h"
#include "engine/dsp/StereoBiquadSection.h"
#include "engine/dsp/StereoFrame.h"

#include <cstdint>

// The playback's quality figures: the distortion of the pickup against the untraced
// groove, and the surface noise against the pickup's signal, both A-weighted and
// RIAA-decoded as they would be heard.
class PlaybackMeters
{
public:
    // Smallest power a ratio divides by.
    static constexpr double powerFloor = 2.5e-13;

    void prepare (double fs);
    void clearState() noexcept;

    // One frame: the reference and the pickup as (mid, side), the wear as (L, R), metres.
    // designChanged settles the power after a new pickup design; fadeDown fades the
    // distortion figure out (a pickup change), otherwise it fades back in over a second.
    void measureDistortion (StereoFrame reference, StereoFrame pickup, StereoFrame wear, bool designChanged, bool fadeDown) noexcept;

    // One frame of the surface noise added to the groove and the pickup, as (mid, side).
    void measureNoise (StereoFrame noise) noexcept;

    // Smoothed ratios, each within [0, 1].
    double getDistortionRatio() const noexcept { return distortion.y1; }
    double getNoiseRatio() const noexcept { return noise.y1; }

    double playbackScale = 1.1140846016432676e-05; // metres per unit of audio

private:
    double errorRatio (StereoFrame test, StereoFrame reference) noexcept;
    void presetPower (StereoFrame q) noexcept;
    double fadeDistortion (double m, bool fadeDown) noexcept;

    StereoBiquadCascade referenceWeighting, pickupWeighting, noiseWeighting;
    StereoBiquadSection referenceSection, pickupSection, noiseSection;
    StereoBiquadSection errorPower, signalPower, noisePower;
    FirstOrderCoefficients smoother;
    FirstOrderState distortion, noise;
    std::uint32_t fadeLength = 1, fadePosition = 1;
};

// ThdValue: half the root of the cut's distortion ratio, plus half the root of the
// playback's while a pickup is heard.
double thdValue (double cutRatio, double playbackRatio, bool pickupHeard) noexcept;
