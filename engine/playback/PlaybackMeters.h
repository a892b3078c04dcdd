#pragma once

#include "engine/dsp/StereoLanes.h"
#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/FirstOrderFilter.h"
#include "engine/dsp/StereoFrame.h"

#include <array>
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

    // A block of at most maxModelBlockFrames frames, each measured as measureDistortion and
    // then measureNoise would, with the filters' histories held in registers over the block.
    // Frames marked plain are skipped; designChanged applies to the first frame measured;
    // without noise frames (delta mode) only the distortion is measured.
    struct Block
    {
        const StereoFrame *reference, *pickup, *wear, *noise;
        const bool *plain, *fadeDown;
        int count;
        bool designChanged;
    };
    void measureBlock (const Block& block) noexcept;

    // Smoothed ratios, each within [0, 1].
    double getDistortionRatio() const noexcept { return distortion.y1; }
    double getNoiseRatio() const noexcept { return noise.y1; }

    double playbackScale = 1.1140846016432676e-05; // metres per unit of audio

private:
    using Quad = stereolanes::LaneHistory<QuadLanes>;
    using Pair = stereolanes::LaneHistory<StereoLanes>;

    struct Held; // every history below, in registers

    // odd: the frame's place in a pair, which sets the roles of the histories' two values.
    template <bool odd>
    void measureDistortion (Held& held, StereoFrame reference, StereoFrame pickup, StereoFrame wear, bool designChanged,
                            bool fadeDown) noexcept;
    template <bool odd>
    void measureNoise (Held& held, StereoFrame noise) noexcept;
    void presetPower (Held& held, StereoFrame q) noexcept;
    double fadeDistortion (double m, bool fadeDown) noexcept;

    // The A-weighting's sections; the analog design has three.
    static constexpr int aWeightingSections = 3;
    template <typename Lanes>
    struct Sections
    {
        using Spread = stereolanes::SpreadCoefficients<Lanes>;
        std::array<Spread, aWeightingSections> aWeighting;
        Spread riaa, powerSmoothing;
    };
    // Every section over the distortion's four lanes and the noise's two.
    Sections<QuadLanes> quadSections;
    Sections<StereoLanes> pairSections;
    BiquadCoefficients powerSmoothing;

    // The reference's and the pickup's (mid, side) through the A-weighting ([0] the input,
    // [k + 1] the output of section k, which is section k + 1's input), their (L, R) through
    // the RIAA decoding, then the error's and the power's (L, R) through the smoothing (each
    // [0] the input, [1] the output).
    std::array<Quad, aWeightingSections + 1> distortionWeighting;
    std::array<Quad, 2> distortionRiaa, power;
    // The noise's (L, R) through the RIAA decoding, the A-weighting and the smoothing.
    std::array<Pair, 2> noiseRiaa;
    std::array<Pair, aWeightingSections + 1> noiseWeighting;
    std::array<Pair, 2> noisePower;

    FirstOrderCoefficients smoother;
    FirstOrderState distortion, noise;
    std::uint32_t fadeLength = 1, fadePosition = 1;
};

// ThdValue: half the root of the cut's distortion ratio, plus half the root of the
// playback's while a pickup is heard.
double thdValue (double cutRatio, double playbackRatio, bool pickupHeard) noexcept;
