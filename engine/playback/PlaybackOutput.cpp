/*
 * Filters the pickup's frames in two stages that work in place on the same kind of array: equalise
 * runs them through the pickup's resonances and the crosstalk matrix, and decode turns the result
 * into left and right audio. Filter state lives in the bank's sections and in this object's
 * members; both stages copy it into lane registers for a block and write it back at the end, so
 * consecutive blocks join without a break. prepare and designDecoders supply the coefficients that
 * decode uses, and reset clears only the histories.
 */
#include "engine/playback/PlaybackOutput.h"

#include "engine/playback/PickupFilterBank.h"
#include "engine/dsp/PlaybackEqualiser.h"
#include "engine/dsp/StereoLanes.h"
#include "engine/dsp/TargetClones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>

namespace
{
constexpr int riaaVariedDecodeFromPlacement = 7;

FirstOrderCoefficients normalisedAt1k (FirstOrderCoefficients c, double fs)
{
    // z stands for the one-sample delay at 1 kHz, and a1 is a feedback term that is added, hence
    // the minus in the denominator.
    const auto z = std::polar (1.0, -2.0 * M_PI * 1000.0 / fs);
    const double gain = std::abs ((c.b0 + c.b1 * z) / (1.0 - c.a1 * z));
    // Only the feed-forward terms are scaled, so the pole and the shape of the response stay as
    // designed.
    return { c.b0 / gain, c.b1 / gain, c.a1 };
}

// The high-pass complement of a first-order low-pass at 30 kHz: a differentiator below its
// corner. Where the low-pass is the pass-through its complement is zero, and the plain
// differentiator takes its place.
FirstOrderCoefficients velocityDesign (double fs)
{
    const auto lowPass = FirstOrderCoefficients::lowPass (30000.0 / fs);
    // Without this test the all-zero complement would have no gain at 1 kHz and the normalisation
    // would divide by zero. For the plain differentiator at fs = 96000 the gain is 2 sin(pi / 96)
    // = 0.0654, so b0 becomes about 15.3.
    const bool passThrough = lowPass.b0 == 1.0 && lowPass.b1 == 0.0 && lowPass.a1 == 0.0;
    return normalisedAt1k (passThrough ? FirstOrderCoefficients { 1.0, -1.0, 0.0 } : lowPass.complement(), fs);
}

// The resonances of the two channels in lanes over a block: the shared sections both sets
// have, then the longer set's further sections on its own channel. The shared count is fixed
// at compile time, so that the lanes' histories stay in registers over the block.
template <std::size_t shared>
class ResonanceLanes
{
public:
    // Both sets must hold at least shared sections, as the lanes index them unchecked.
    ResonanceLanes (BiquadCascade& midSet, BiquadCascade& sideSet) noexcept : mid (midSet.sections), side (sideSet.sections)
    {
        for (std::size_t k = 0; k < shared; ++k)
        {
            coefficients[k] = { mid[k].coefficients, side[k].coefficients };
            histories[k] = { mid[k].state, side[k].state };
        }
    }

    // Writes the lanes' histories back to the sections; until then the bank's shared states are
    // stale, so nothing else may use them during the block.
    ~ResonanceLanes()
    {
        for (std::size_t k = 0; k < shared; ++k)
            histories[k].storeTo (mid[k].state, side[k].state);
    }

    StereoLanes process (StereoLanes x) noexcept
    {
        for (std::size_t k = 0; k < shared; ++k)
            x = histories[k].process (coefficients[k], x);
        double m = x[0], s = x[1];
        // At most one of these two loops runs when shared is the shorter set's size, and its
        // sections work directly on their own stored state.
        for (std::size_t k = shared; k < mid.size(); ++k)
            m = mid[k].process (m);
        for (std::size_t k = shared; k < side.size(); ++k)
            s = side[k].process (s);
        return StereoLanes { m, s };
    }

private:
    std::vector<BiquadSection>&mid, &side;
    std::array<stereolanes::BiquadCoefficientLanes, shared> coefficients;
    std::array<stereolanes::BiquadLanes, shared> histories;
};

template <std::size_t shared>
[[gnu::always_inline]] inline void equaliseWith (PickupFilterBank& bank, StereoFrame* frames, const bool* plain, int n) noexcept
{
    ResonanceLanes<shared> resonances (bank.resonanceL, bank.resonanceR);
    const auto& m = bank.crosstalk;
    const double p = m.sin1, q1 = m.cos1, r = m.sin2, q2 = m.cos2;
    // The matrix is regrouped by input: left = (mid (p + q1) + side (r - q2)) / sqrt 2, right =
    // (mid (p - q1) + side (r + q2)) / sqrt 2. With all four values at sqrt 0.5 it is the
    // identity.
    const StereoLanes fromMid { p + q1, p - q1 }, fromSide { r - q2, r + q2 };
    for (int i = 0; i < n; ++i)
        if (! plain[i])
        {
            // Plain frames never get here, so they keep their values and do not advance the
            // resonances.
            const StereoLanes y = resonances.process (stereolanes::of (frames[i]));
            const StereoLanes mid { y[0], y[0] }, side { y[1], y[1] };
            const StereoLanes x = (mid * fromMid + side * fromSide) * M_SQRT1_2;
            frames[i] = stereolanes::frame (x);
        }
}

} // namespace

void PlaybackOutput::prepare (double fs)
{
    velocitySet = velocityDesign (fs);
}

void PlaybackOutput::designDecoders (std::int32_t seed, double fs, double spread)
{
    // The two seeds differ so that each channel draws its own variation.
    designPlaybackEq (outputEqL, riaaVariedDecodeFromPlacement, seed + 13, fs, spread);
    designPlaybackEq (outputEqR, riaaVariedDecodeFromPlacement, seed + 14, fs, spread);
}

void PlaybackOutput::reset() noexcept
{
    outputEqL.clearState();
    outputEqR.clearState();
    velocity[0] = velocity[1] = {};
}

// The wider instruction sets pay here through their extra registers and three-operand forms.
GRAVORA_EXACT_TARGET_CLONES ("avx512f", "avx2", "default") void PlaybackOutput::equalise (PickupFilterBank& bank, StereoFrame* frames,
                                                                                         const bool* plain, int n) noexcept
{
    // The default case below stands for exactly five shared sections; a larger maximum needs
    // further cases.
    static_assert (PickupFilterBank::maxResonanceSections == 5);
    switch (std::min (bank.resonanceL.sections.size(), bank.resonanceR.sections.size()))
    {
        case 0: equaliseWith<0> (bank, frames, plain, n); break;
        case 1: equaliseWith<1> (bank, frames, plain, n); break;
        case 2: equaliseWith<2> (bank, frames, plain, n); break;
        case 3: equaliseWith<3> (bank, frames, plain, n); break;
        case 4: equaliseWith<4> (bank, frames, plain, n); break;
        default: equaliseWith<5> (bank, frames, plain, n);
    }
}

GRAVORA_EXACT_TARGET_CLONES ("avx512f", "avx2", "default") void PlaybackOutput::decode (StereoFrame* frames, int n, double excursionScale) noexcept
{
    const StereoLanes scale { excursionScale, excursionScale };
    const auto decodeEach = [&] (auto&& step)
    {
        for (int i = 0; i < n; ++i)
        {
            const StereoFrame x = frames[i];
            // Turns (mid, side) into (mid + side, mid - side): 3 and 1 become 4 and 2.
            const StereoLanes y = step (StereoLanes { x.left, x.left } + StereoLanes { x.right, -x.right });
            frames[i] = stereolanes::frame (y);
        }
    };
    switch (riaaDecodeMode)
    {
        case placementDecode:
        {
            const StereoLanes gain { placementGain, placementGain };
            // The steps divide by the scale, so excursionScale must not be zero.
            decodeEach ([&] (StereoLanes y) { return y / scale * gain; });
            break;
        }
        case velocityDecode:
        {
            stereolanes::FirstOrderLanes lanes (velocity[0], velocity[1]);
            // A local copy, which the stores into frames cannot be taken to change.
            const FirstOrderCoefficients c = velocitySet;
            decodeEach ([&] (StereoLanes y) { return lanes.process (c, y / scale); });
            lanes.storeTo (velocity[0], velocity[1]);
            break;
        }
        // Takes normalDecode and any value that names no other mode.
        default:
        {
            stereolanes::BiquadLanes lanes (outputEqL.state, outputEqR.state);
            const stereolanes::BiquadCoefficientLanes c (outputEqL.coefficients, outputEqR.coefficients);
            decodeEach ([&] (StereoLanes y) { return lanes.process (c, y / scale); });
            lanes.storeTo (outputEqL.state, outputEqR.state);
        }
    }
}
