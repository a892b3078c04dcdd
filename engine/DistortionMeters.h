#pragma once

#include "engine/MeterFilters.h"
#include "engine/StereoBiquadCascade.h"
#include "engine/StereoBiquadSection.h"
#include "engine/StereoFrame.h"

#include <cstdint>

// Smoothed power of a test signal and of its error against a reference, per channel.
struct ErrorPower
{
    static constexpr double powerFloor = 2.5e-13;

    StereoBiquadSection error, power;

    void prepare (double fs);
    void clearState() noexcept;

    // Feeds one frame; returns the mean over the channels of error / power, at most 1.
    double measure (StereoFrame test, StereoFrame reference) noexcept;

    // Settles the power section as if q had always been its input.
    void presetPower (StereoFrame q) noexcept;

    // Mean over the channels of the smoothed power.
    double meanPower() const noexcept { return (power.left.y1 + power.right.y1) * 0.5; }
};

// Distortion of the cut: the walls as carved against the drive, A-weighted and RIAA-decoded.
class CutDistortionMeter
{
public:
    void prepare (double fs);
    void reset() noexcept;

    // One frame: drive d, inner and outer wall, half-width, all in metres.
    void process (StereoFrame drive, double innerWall, double outerWall, double halfWidth, double excursionScale) noexcept;

    double ratio() const noexcept { return smoother.y; }

private:
    StereoBiquadCascade referenceCascade, testCascade;
    StereoBiquadSection referenceSection, testSection;
    ErrorPower errorPower;
    FirstOrderFilter smoother;
};

// Distortion and noise of the playback: the pickup against the untraced groove, and the
// surface noise against the pickup's signal, A-weighted and RIAA-decoded.
class PlaybackQualityMeter
{
public:
    void prepare (double fs);
    void reset() noexcept;

    // One frame: the reference and the pickup as (mid, side), the wear as (L, R), metres.
    // designChanged settles the power after a new pickup design; fadeDown fades the
    // distortion figure out (a pickup change), otherwise it fades in over a second.
    void measureDistortion (StereoFrame reference, StereoFrame pickup, StereoFrame wear, bool designChanged, bool fadeDown) noexcept;

    // One frame of the surface noise added to the groove and the pickup, as (mid, side).
    void measureNoise (StereoFrame noise) noexcept;

    double distortionRatio() const noexcept { return distortionSmoother.y; }
    double noiseRatio() const noexcept { return noiseSmoother.y; }

    double playbackScale = 1.1140846016432676e-05; // metres per unit of audio

private:
    double fadeDistortion (double m, bool fadeDown) noexcept;

    StereoBiquadCascade referenceWeighting, pickupWeighting, noiseWeighting;
    StereoBiquadSection referenceSection, pickupSection, noiseSection;
    ErrorPower errorPower;
    StereoBiquadSection noisePower;
    FirstOrderFilter distortionSmoother, noiseSmoother;
    std::uint32_t fadeLength = 1, fadePosition = 1;
};
