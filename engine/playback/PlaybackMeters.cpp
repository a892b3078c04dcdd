#include "engine/playback/PlaybackMeters.h"

#include "engine/dsp/AWeighting.h"
#include "engine/dsp/PlaybackEqualiser.h"
#include "engine/dsp/StereoBiquadCascade.h"
#include "engine/dsp/StereoBiquadSection.h"
#include "engine/dsp/TargetClones.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <type_traits>

namespace
{
constexpr int riaaDecodeFromPlacement = 3;

template <typename Lanes>
using Held = stereolanes::HeldHistory<Lanes>;

// An error above the power (a test far below its reference) reads as 1, not more.
double ratio (double error, double power) noexcept
{
    return stereolanes::boundedRatio (error, power, PlaybackMeters::powerFloor);
}

// Runs x through a cascade whose histories are kept between sections (see filter).
template <typename Lanes, std::size_t sections>
[[gnu::always_inline]] inline void weigh (const std::array<BiquadCoefficients, sections>& c, std::array<stereolanes::LaneHistory<Lanes>, sections + 1>& histories,
            Lanes& x) noexcept
{
    std::array<Held<Lanes>, sections + 1> held;
    for (std::size_t k = 0; k <= sections; ++k)
        held[k] = Held<Lanes> (histories[k]);
    stereolanes::cascade (c.data(), held.data(), std::integral_constant<int, (int) sections>(), x);
    for (std::size_t k = 0; k <= sections; ++k)
        held[k].storeTo (histories[k]);
}

// Runs x through one section with its input and output histories.
template <typename Lanes>
[[gnu::always_inline]] inline void filterSection (const BiquadCoefficients& c, stereolanes::LaneHistory<Lanes>& input, stereolanes::LaneHistory<Lanes>& output,
                    Lanes& x) noexcept
{
    Held<Lanes> held[2] { Held<Lanes> (input), Held<Lanes> (output) };
    stereolanes::cascade (&c, held, std::integral_constant<int, 1>(), x);
    held[0].storeTo (input);
    held[1].storeTo (output);
}
} // namespace

void PlaybackMeters::prepare (double fs)
{
    StereoBiquadCascade weighting;
    designAWeighting (weighting, fs);
    assert (weighting.sections.size() == aWeighting.size());
    for (std::size_t k = 0; k < std::min (aWeighting.size(), weighting.sections.size()); ++k)
        aWeighting[k] = weighting.sections[k].coefficients;
    StereoBiquadSection decoding;
    designRiaaFilter (decoding, riaaDecodeFromPlacement, fs);
    riaa = decoding.coefficients;
    powerSmoothing = BiquadDesign::lowPass (13.7648 / fs, 0.5);
    smoother = FirstOrderCoefficients::lowPass (2.44312 / fs);
    fadeLength = std::max (1u, static_cast<std::uint32_t> (std::floor (fs + 0.5)));
    clearState();
}

void PlaybackMeters::clearState() noexcept
{
    distortionWeighting = {};
    noiseWeighting = {};
    distortionRiaaInput = distortionRiaaOutput = powerInput = powerOutput = {};
    noiseRiaaInput = noiseRiaaOutput = noisePowerInput = noisePowerOutput = {};
    distortion = noise = {};
    fadePosition = fadeLength;
}

// The reference and the pickup share every section's coefficients, so they run side by
// side in lanes: (mid, side) of both through the weighting, then (L, R) of both.
GRAVORA_TARGET_CLONES ("avx2", "default") void PlaybackMeters::measureDistortion (StereoFrame reference, StereoFrame pickup, StereoFrame wear, bool designChanged,
                                        bool fadeDown) noexcept
{
    QuadLanes x { reference.left, reference.right, pickup.left, pickup.right };
    weigh (aWeighting, distortionWeighting, x);
    QuadLanes decoded { x[0] + x[1], x[0] - x[1], x[2] + x[3] + wear.left, x[2] - x[3] + wear.right };
    filterSection (riaa, distortionRiaaInput, distortionRiaaOutput, decoded);

    // The pickup against the reference in lanes 0 and 1, the pickup alone in 2 and 3.
    const QuadLanes scaled = decoded * (1.0 / playbackScale);
    const QuadLanes difference = QuadLanes { scaled[2], scaled[3], scaled[2], scaled[3] } - QuadLanes { scaled[0], scaled[1], 0.0, 0.0 };
    QuadLanes squared = difference * difference;
    if (designChanged)
        presetPower ({ squared[2], squared[3] });
    filterSection (powerSmoothing, powerInput, powerOutput, squared);
    const double m = (ratio (squared[0], squared[2]) + ratio (squared[1], squared[3])) * 0.5;
    distortion.process (smoother, fadeDistortion (m, fadeDown));
}

// Settles the power lanes at their steady state for the input q (cleared when the section
// has none).
void PlaybackMeters::presetPower (StereoFrame q) noexcept
{
    const auto& c = powerSmoothing;
    const double denominator = 1.0 - c.a1 - c.a2;
    const double gain = denominator == 0.0 ? 0.0 : (c.b0 + c.b1 + c.b2) / denominator;
    const StereoFrame input = denominator == 0.0 ? StereoFrame {} : q;
    powerInput.x1[2] = powerInput.x2[2] = input.left;
    powerInput.x1[3] = powerInput.x2[3] = input.right;
    powerOutput.x1[2] = powerOutput.x2[2] = input.left * gain;
    powerOutput.x1[3] = powerOutput.x2[3] = input.right * gain;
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

GRAVORA_TARGET_CLONES ("avx2", "default") void PlaybackMeters::measureNoise (StereoFrame surface) noexcept
{
    StereoLanes n { surface.left + surface.right, surface.left - surface.right };
    filterSection (riaa, noiseRiaaInput, noiseRiaaOutput, n);
    n = n * (1.0 / playbackScale);
    weigh (aWeighting, noiseWeighting, n);
    n = n * n;
    filterSection (powerSmoothing, noisePowerInput, noisePowerOutput, n);
    const double noiseLevel = (n[0] + n[1]) * 0.5, signalLevel = (powerOutput.x1[2] + powerOutput.x1[3]) * 0.5;
    noise.process (smoother, noiseLevel / std::max ({ noiseLevel, signalLevel, powerFloor }));
}

double thdValue (double cutRatio, double playbackRatio, bool pickupHeard) noexcept
{
    const double cutPart = 0.5 * std::sqrt (cutRatio);
    return pickupHeard ? cutPart + 0.5 * std::sqrt (playbackRatio) : cutPart;
}
