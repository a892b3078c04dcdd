#pragma once

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/StereoFrame.h"
#include "engine/playback/UnevennessProfiles.h"

#include <cstdint>

// The lacquer's unevenness under the playback stylus: the contact points pass a short
// delay whose length follows the first once-per-revolution profile, read between frames
// by a Catmull-Rom cubic, after a stick step that holds back sub-angstrom motion.
class UnevennessStage
{
public:
    // Frames between profile points.
    static constexpr int framesPerPoint = 1000;
    // Smallest motion of the groove wall the stylus follows (m).
    static constexpr double stickStep = 1e-10;

    explicit UnevennessStage (UnevennessProfiles& unevennessProfiles) : profiles (unevennessProfiles) {}

    // Rebuilds the profiles when the rate changed. Allocates.
    void prepare (double fs);
    void reset() noexcept;

    // Frames of the centre delay (half the delay line).
    int centreDelay() const noexcept { return profiles.halfWindow; }

    // The pair delayed by the unevenness (after the stick step).
    StereoFrame process (StereoFrame x) noexcept;
    // The pair delayed by the centre delay only.
    StereoFrame passThrough (StereoFrame x) noexcept;
    // The same for count pairs in place.
    void passThrough (StereoFrame* frames, int count) noexcept;

private:
    UnevennessProfiles& profiles;
    static double stick (double v, double& held) noexcept;
    double smoothedDelay() noexcept;
    StereoFrame readAt (double d) noexcept;

    BiquadState shaping;
    std::int32_t stepCounter = 0;
    StereoFrame held;
};
