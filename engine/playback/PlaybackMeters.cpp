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
#include <utility>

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

// A held history's two values take turns instead of moving along: on an even frame x1 is the
// newest and the new value replaces x2, on an odd frame the other way round, so a pair of
// frames leaves every value in its register. The sums are stereolanes::cascade's.
template <bool odd>
struct Roles
{
    template <typename Lanes>
    [[gnu::always_inline]] static Lanes& newest (HeldHistory<Lanes>& h) noexcept
    {
        return odd ? h.x2 : h.x1;
    }

    template <typename Lanes>
    [[gnu::always_inline]] static Lanes& oldest (HeldHistory<Lanes>& h) noexcept
    {
        return odd ? h.x1 : h.x2;
    }

    template <typename Lanes, std::size_t sections>
    [[gnu::always_inline]] static void cascade (const stereolanes::SpreadCoefficients<Lanes>* c,
                                                std::array<HeldHistory<Lanes>, sections + 1>& held, Lanes& x) noexcept
    {
        for (std::size_t k = 0; k < sections; ++k)
        {
            auto &in = held[k], &out = held[k + 1];
            const Lanes y = c[k].b0 * x + c[k].b1 * newest (in) + c[k].b2 * oldest (in) + c[k].a1 * newest (out)
                          + c[k].a2 * oldest (out);
            oldest (in) = x;
            x = y;
        }
        oldest (held[sections]) = x;
    }
};

template <bool odd, typename Lanes, std::size_t sections>
[[gnu::always_inline]] inline void cascade (const std::array<stereolanes::SpreadCoefficients<Lanes>, sections>& c,
                                            std::array<HeldHistory<Lanes>, sections + 1>& held, Lanes& x) noexcept
{
    Roles<odd>::template cascade<Lanes, sections> (c.data(), held, x);
}

// One section: held[0] its input history, held[1] its output history.
template <bool odd, typename Lanes>
[[gnu::always_inline]] inline void section (const stereolanes::SpreadCoefficients<Lanes>& c, std::array<HeldHistory<Lanes>, 2>& held,
                                            Lanes& x) noexcept
{
    Roles<odd>::template cascade<Lanes, 1> (&c, held, x);
}

// After an odd count of frames the values sit in each other's places.
template <typename... Held>
void swapRoles (Held&... held) noexcept
{
    const auto swap = [] (auto& histories) {
        for (auto& h : histories)
            std::swap (h.x1, h.x2);
    };
    (swap (held), ...);
}

// Calls step (role, i) for each measured frame i, the roles taking turns from an even frame;
// after an odd count, swap puts the values back in their places.
template <typename Step, typename Swap>
[[gnu::always_inline]] inline void inPairs (const int* measured, int count, Step step, Swap swap) noexcept
{
    const std::integral_constant<bool, false> evenFrame;
    const std::integral_constant<bool, true> oddFrame;
    for (int j = 0; j + 1 < count; j += 2)
    {
        step (evenFrame, measured[j]);
        step (oddFrame, measured[j + 1]);
    }
    if (count % 2 != 0)
    {
        step (evenFrame, measured[count - 1]);
        swap();
    }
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
    measureDistortion<false> (held, reference, pickup, wear, designChanged, fadeDown);
    swapRoles (held.distortionWeighting, held.distortionRiaa, held.power);
    held.storeTo (*this);
}

void PlaybackMeters::measureNoise (StereoFrame surface) noexcept
{
    Held held (*this);
    measureNoise<false> (held, surface);
    swapRoles (held.noiseRiaa, held.noiseWeighting, held.noisePower);
    held.storeTo (*this);
}

// The distortion runs over the block, then the noise against the power each frame left:
// each pass keeps its histories in registers and takes the measured frames in pairs.
GRAVORA_EXACT_TARGET_CLONES ("avx512f", "avx2", "default") void PlaybackMeters::measureBlock (const Block& block) noexcept
{
    Held held (*this);
    double signal[maxModelBlockFrames];
    int measured[maxModelBlockFrames];
    assert (block.count <= maxModelBlockFrames);
    int m = 0;
    for (int i = 0; i < block.count; ++i)
        if (! block.plain[i])
            measured[m++] = i;

    bool designChanged = block.designChanged;
    const auto distortionAt = [&] (auto role, int i) {
        this->template measureDistortion<decltype (role)::value> (held, block.reference[i], block.pickup[i], block.wear[i],
                                                                   designChanged, block.fadeDown[i]);
        designChanged = false;
        signal[i] = held.signalLevel;
    };
    inPairs (measured, m, distortionAt, [&] { swapRoles (held.distortionWeighting, held.distortionRiaa, held.power); });

    const auto noiseAt = [&] (auto role, int i) {
        held.signalLevel = signal[i];
        this->template measureNoise<decltype (role)::value> (held, block.noise[i]);
    };
    if (block.noise != nullptr)
        inPairs (measured, m, noiseAt, [&] { swapRoles (held.noiseRiaa, held.noiseWeighting, held.noisePower); });
    held.storeTo (*this);
}

// The reference and the pickup share every section's coefficients, so they run side by
// side in lanes: (mid, side) of both through the weighting, then (L, R) of both.
template <bool odd>
[[gnu::always_inline]] inline void PlaybackMeters::measureDistortion (Held& held, StereoFrame reference, StereoFrame pickup, StereoFrame wear,
                                                                      bool designChanged, bool fadeDown) noexcept
{
    QuadLanes x { reference.left, reference.right, pickup.left, pickup.right };
    cascade<odd> (quadSections.aWeighting, held.distortionWeighting, x);
    // Sums in lanes 0 and 2, differences in 1 and 3, all in registers; adding -0 leaves the
    // reference's as they are.
    const QuadLanes swapped = __builtin_shufflevector (x, x, 1, 0, 3, 2);
    QuadLanes decoded = __builtin_shufflevector (x + swapped, swapped - x, 0, 5, 2, 7) + QuadLanes { -0.0, -0.0, wear.left, wear.right };
    section<odd> (quadSections.riaa, held.distortionRiaa, decoded);

    // The pickup against the reference in lanes 0 and 1, the pickup alone in 2 and 3.
    const QuadLanes scaled = decoded * (1.0 / playbackScale);
    const QuadLanes difference = QuadLanes { scaled[2], scaled[3], scaled[2], scaled[3] } - QuadLanes { scaled[0], scaled[1], 0.0, 0.0 };
    QuadLanes squared = difference * difference;
    if (designChanged)
        presetPower (held, { squared[2], squared[3] });
    section<odd> (quadSections.powerSmoothing, held.power, squared);
    // The new value went where the frame's oldest was.
    const QuadLanes& smoothed = Roles<odd>::oldest (held.power[1]);
    held.signalLevel = (smoothed[2] + smoothed[3]) * 0.5;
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

template <bool odd>
[[gnu::always_inline]] inline void PlaybackMeters::measureNoise (Held& held, StereoFrame surface) noexcept
{
    StereoLanes n { surface.left + surface.right, surface.left - surface.right };
    section<odd> (pairSections.riaa, held.noiseRiaa, n);
    n = n * (1.0 / playbackScale);
    cascade<odd> (pairSections.aWeighting, held.noiseWeighting, n);
    n = n * n;
    section<odd> (pairSections.powerSmoothing, held.noisePower, n);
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
