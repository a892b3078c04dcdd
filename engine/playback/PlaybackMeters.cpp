#include "engine/playback/PlaybackMeters.h"

#include "engine/dsp/AWeighting.h"
#include "engine/dsp/ModelBlock.h"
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
using HeldHistory = stereolanes::HeldHistory<Lanes>;

// Each lane's error over its power; an error above the power (a test far below its
// reference) reads as 1, not more. Both lanes share one division.
StereoLanes ratio (StereoLanes error, StereoLanes power) noexcept
{
    const StereoLanes floor { PlaybackMeters::powerFloor, PlaybackMeters::powerFloor };
    return stereolanes::boundedRatio (error, power, floor);
}

template <std::size_t count, typename Lanes>
[[gnu::always_inline]] inline void load (std::array<HeldHistory<Lanes>, count>& held, const std::array<stereolanes::LaneHistory<Lanes>, count>& histories) noexcept
{
    for (std::size_t k = 0; k < count; ++k)
        held[k] = HeldHistory<Lanes> (histories[k]);
}

template <std::size_t count, typename Lanes>
[[gnu::always_inline]] inline void store (const std::array<HeldHistory<Lanes>, count>& held, std::array<stereolanes::LaneHistory<Lanes>, count>& histories) noexcept
{
    for (std::size_t k = 0; k < count; ++k)
        held[k].storeTo (histories[k]);
}

template <typename Lanes, std::size_t sections>
[[gnu::always_inline]] inline void cascade (const std::array<stereolanes::SpreadCoefficients<Lanes>, sections>& c,
                                            std::array<HeldHistory<Lanes>, sections + 1>& held, Lanes& x) noexcept
{
    stereolanes::cascade (c.data(), held.data(), std::integral_constant<int, (int) sections>(), x);
}

// One section: held[0] its input history, held[1] its output history.
template <typename Lanes>
[[gnu::always_inline]] inline void section (const stereolanes::SpreadCoefficients<Lanes>& c, std::array<HeldHistory<Lanes>, 2>& held,
                                            Lanes& x) noexcept
{
    stereolanes::cascade (&c, held.data(), std::integral_constant<int, 1>(), x);
}
} // namespace

struct PlaybackMeters::Held
{
    explicit Held (const PlaybackMeters& m) noexcept
    {
        pair (*this, m, [] (auto& held, const auto& histories) { load (held, histories); });
        signalLevel = (m.power[1].x1[2] + m.power[1].x1[3]) * 0.5;
    }

    void storeTo (PlaybackMeters& m) const noexcept
    {
        pair (*this, m, [] (const auto& held, auto& histories) { store (held, histories); });
    }

    // Calls f with each held array and the meters' histories it holds.
    template <typename Self, typename Meters, typename F>
    static void pair (Self& self, Meters& m, F f) noexcept
    {
        f (self.distortionWeighting, m.distortionWeighting);
        f (self.distortionRiaa, m.distortionRiaa);
        f (self.power, m.power);
        f (self.noiseRiaa, m.noiseRiaa);
        f (self.noiseWeighting, m.noiseWeighting);
        f (self.noisePower, m.noisePower);
    }

    std::array<HeldHistory<QuadLanes>, aWeightingSections + 1> distortionWeighting;
    std::array<HeldHistory<QuadLanes>, 2> distortionRiaa, power;
    std::array<HeldHistory<StereoLanes>, 2> noiseRiaa, noisePower;
    std::array<HeldHistory<StereoLanes>, aWeightingSections + 1> noiseWeighting;
    // The pickup's smoothed power after the last frame measured, which the noise is set against.
    double signalLevel = 0.0;
};

void PlaybackMeters::prepare (double fs)
{
    StereoBiquadCascade weighting;
    designAWeighting (weighting, fs);
    assert (weighting.sections.size() == (std::size_t) aWeightingSections);
    StereoBiquadSection decoding;
    designRiaaFilter (decoding, riaaDecodeFromPlacement, fs);
    powerSmoothing = BiquadDesign::lowPass (13.7648 / fs, 0.5);
    const auto spread = [&] (auto& sections) {
        using Spread = typename std::decay_t<decltype (sections)>::Spread;
        for (std::size_t k = 0; k < std::min (sections.aWeighting.size(), weighting.sections.size()); ++k)
            sections.aWeighting[k] = Spread (weighting.sections[k].coefficients);
        sections.riaa = Spread (decoding.coefficients);
        sections.powerSmoothing = Spread (powerSmoothing);
    };
    spread (quadSections);
    spread (pairSections);
    smoother = FirstOrderCoefficients::lowPass (2.44312 / fs);
    fadeLength = std::max (1u, static_cast<std::uint32_t> (std::floor (fs + 0.5)));
    clearState();
}

void PlaybackMeters::clearState() noexcept
{
    distortionWeighting = {};
    distortionRiaa = power = {};
    noiseRiaa = noisePower = {};
    noiseWeighting = {};
    distortion = noise = {};
    fadePosition = fadeLength;
}

void PlaybackMeters::measureDistortion (StereoFrame reference, StereoFrame pickup, StereoFrame wear, bool designChanged, bool fadeDown) noexcept
{
    Held held (*this);
    measureDistortion (held, reference, pickup, wear, designChanged, fadeDown);
    held.storeTo (*this);
}

void PlaybackMeters::measureNoise (StereoFrame surface) noexcept
{
    Held held (*this);
    measureNoise (held, surface);
    held.storeTo (*this);
}

// The distortion runs over the block, then the noise against the power each frame left:
// each pass keeps its histories in registers.
GRAVORA_EXACT_TARGET_CLONES ("avx512f", "avx2", "default") void PlaybackMeters::measureBlock (const Block& block) noexcept
{
    Held held (*this);
    double signal[maxModelBlockFrames];
    assert (block.count <= maxModelBlockFrames);
    const int n = block.count;
    bool designChanged = block.designChanged;
    for (int i = 0; i < n; ++i)
        if (! block.plain[i])
        {
            measureDistortion (held, block.reference[i], block.pickup[i], block.wear[i], designChanged, block.fadeDown[i]);
            designChanged = false;
            signal[i] = held.signalLevel;
        }
    if (block.noise != nullptr)
        for (int i = 0; i < n; ++i)
            if (! block.plain[i])
            {
                held.signalLevel = signal[i];
                measureNoise (held, block.noise[i]);
            }
    held.storeTo (*this);
}

// The reference and the pickup share every section's coefficients, so they run side by
// side in lanes: (mid, side) of both through the weighting, then (L, R) of both.
[[gnu::always_inline]] inline void PlaybackMeters::measureDistortion (Held& held, StereoFrame reference, StereoFrame pickup, StereoFrame wear,
                                                                      bool designChanged, bool fadeDown) noexcept
{
    QuadLanes x { reference.left, reference.right, pickup.left, pickup.right };
    cascade (quadSections.aWeighting, held.distortionWeighting, x);
    QuadLanes decoded { x[0] + x[1], x[0] - x[1], x[2] + x[3] + wear.left, x[2] - x[3] + wear.right };
    section (quadSections.riaa, held.distortionRiaa, decoded);

    // The pickup against the reference in lanes 0 and 1, the pickup alone in 2 and 3.
    const QuadLanes scaled = decoded * (1.0 / playbackScale);
    const QuadLanes difference = QuadLanes { scaled[2], scaled[3], scaled[2], scaled[3] } - QuadLanes { scaled[0], scaled[1], 0.0, 0.0 };
    QuadLanes squared = difference * difference;
    if (designChanged)
        presetPower (held, { squared[2], squared[3] });
    section (quadSections.powerSmoothing, held.power, squared);
    held.signalLevel = (held.power[1].x1[2] + held.power[1].x1[3]) * 0.5;
    const StereoLanes r = ratio (StereoLanes { squared[0], squared[1] }, StereoLanes { squared[2], squared[3] });
    const double m = (r[0] + r[1]) * 0.5;
    distortion.process (smoother, fadeDistortion (m, fadeDown));
}

// Settles the power lanes at their steady state for the input q (cleared when the section
// has none).
void PlaybackMeters::presetPower (Held& held, StereoFrame q) noexcept
{
    const auto& c = powerSmoothing;
    const double denominator = 1.0 - c.a1 - c.a2;
    const double gain = denominator == 0.0 ? 0.0 : (c.b0 + c.b1 + c.b2) / denominator;
    const StereoFrame input = denominator == 0.0 ? StereoFrame {} : q;
    auto& [powerInput, powerOutput] = held.power;
    powerInput.x1[2] = powerInput.x2[2] = input.left;
    powerInput.x1[3] = powerInput.x2[3] = input.right;
    powerOutput.x1[2] = powerOutput.x2[2] = input.left * gain;
    powerOutput.x1[3] = powerOutput.x2[3] = input.right * gain;
}

[[gnu::always_inline]] inline void PlaybackMeters::measureNoise (Held& held, StereoFrame surface) noexcept
{
    StereoLanes n { surface.left + surface.right, surface.left - surface.right };
    section (pairSections.riaa, held.noiseRiaa, n);
    n = n * (1.0 / playbackScale);
    cascade (pairSections.aWeighting, held.noiseWeighting, n);
    n = n * n;
    section (pairSections.powerSmoothing, held.noisePower, n);
    const double noiseLevel = (n[0] + n[1]) * 0.5;
    noise.process (smoother, noiseLevel / std::max ({ noiseLevel, held.signalLevel, powerFloor }));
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

double thdValue (double cutRatio, double playbackRatio, bool pickupHeard) noexcept
{
    const double cutPart = 0.5 * std::sqrt (cutRatio);
    return pickupHeard ? cutPart + 0.5 * std::sqrt (playbackRatio) : cutPart;
}
