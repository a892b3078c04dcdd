#include "engine/playback/MagneticPickup.h"

#include "engine/dsp/StereoFrameMath.h"
#include "engine/dsp/StereoLanes.h"
#include "engine/dsp/TanhLanes.h"
#include "engine/dsp/TargetClones.h"

#include <cmath>

namespace
{
constexpr double swing = 0.04252577546176272;
// The integrator's nonlinearity is a parabola in its state with its vertex here; below it
// the state would run away for good, so it is held at the vertex.
constexpr double stateVertex = -0.8009803921568628;
constexpr double halfLn10 = 1.151292546497022842;

// tanh of each lane: by the library per lane, or by tanhlanes in both at once where it gives
// the library's bits.
template <bool inLanes>
StereoLanes tanhOf (StereoLanes e) noexcept
{
    if constexpr (inLanes)
        return tanhlanes::tanh (e);
    else
        return StereoLanes { std::tanh (e[0]), std::tanh (e[1]) };
}

// One coil step on a channel or on both lanes at once, in the same order for either, so a
// lane gives bit for bit what a channel gives. k must not be 0.
template <typename Value, typename Tanh>
Value coilStep (Value k, Value d, Value rate, Value& state, Value x, Tanh tanh) noexcept
{
    const Value u = x * k, p = state;
    const Value e = 20.425 * (u - p) + 12.75 * (u * u - p * p);
    // (10^e - 1) / (10^e + 1) without overflowing for large e.
    const Value v = d + swing * tanh (e * halfLn10);
    const Value next = p + rate * v;
    state = stateVertex < next ? next : stateVertex; // as std::max (stateVertex, next) picks
    return v / k;
}

// The two coils in lanes over a block. A coil without gain passes its channel unchanged.
template <bool tanhInLanes>
class CoilLanes
{
public:
    explicit CoilLanes (std::array<PickupFilterBank::Coil, 2>& c) noexcept
        : coils (c), k { c[0].k, c[1].k }, d { c[0].d, c[1].d }, rate { c[0].rate, c[1].rate }, state { c[0].state, c[1].state }
    {
    }

    ~CoilLanes()
    {
        coils[0].state = state[0];
        coils[1].state = state[1];
    }

    StereoLanes process (StereoLanes x) noexcept
    {
        const StereoLanes held = state, y = coilStep (k, d, rate, state, x, tanhOf<tanhInLanes>);
        state = k == 0.0 ? held : state;
        return k == 0.0 ? x : y;
    }

private:
    std::array<PickupFilterBank::Coil, 2>& coils;
    const StereoLanes k, d, rate;
    StereoLanes state;
};

// One of the pickup's equalisers in lanes, its coefficients and histories held over a block.
class EqualiserLanes
{
public:
    explicit EqualiserLanes (StereoBiquadCascade& c) noexcept
        : cascade (c),
          coefficients { Coefficients (c.sections[0].coefficients), Coefficients (c.sections[1].coefficients) },
          histories { { { c.sections[0].left, c.sections[0].right }, { c.sections[1].left, c.sections[1].right } } }
    {
        static_assert (PickupFilterBank::equaliserSections == 2);
    }

    ~EqualiserLanes()
    {
        for (std::size_t s = 0; s < histories.size(); ++s)
            histories[s].storeTo (cascade.sections[s].left, cascade.sections[s].right);
    }

    StereoLanes process (StereoLanes x) noexcept
    {
        for (std::size_t s = 0; s < histories.size(); ++s)
            x = histories[s].process (coefficients[s], x);
        return x;
    }

private:
    StereoBiquadCascade& cascade;
    using Coefficients = stereolanes::SpreadCoefficients<StereoLanes>;
    const std::array<Coefficients, 2> coefficients;
    std::array<stereolanes::BiquadLanes, 2> histories;
};

// Frame by frame, so that a frame's equalising overlaps the coils' long chain of the last.
template <bool tanhInLanes>
[[gnu::always_inline]] inline void play (PickupFilterBank& bank, const StereoFrame* traced, const bool* plain, StereoFrame* pickup, int n) noexcept
{
    EqualiserLanes equaliser (bank.eqCascade), inverse (bank.eqInverse);
    CoilLanes<tanhInLanes> coils (bank.coils);
    for (int i = 0; i < n; ++i)
        if (! plain[i])
        {
            const StereoLanes y = inverse.process (coils.process (equaliser.process (stereolanes::of (fromMidSide (traced[i])))));
            pickup[i] = toMidSide (stereolanes::frame (y));
        }
}
} // namespace

double MagneticPickup::coil (PickupFilterBank::Coil& c, double x) noexcept
{
    return c.k == 0.0 ? x : coilStep (c.k, c.d, c.rate, c.state, x, [] (double e) { return std::tanh (e); });
}

// The wider instruction sets pay here through their extra registers and three-operand forms.
GRAVORA_EXACT_TARGET_CLONES ("avx512f", "avx2", "default") void MagneticPickup::process (PickupFilterBank& bank, const StereoFrame* traced,
                                                                                       const bool* plain, StereoFrame* pickup, int n) noexcept
{
    if (tanhlanes::runsHere())
        play<true> (bank, traced, plain, pickup, n);
    else
        play<false> (bank, traced, plain, pickup, n);
}
