#pragma once

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/FirstOrderFilter.h"
#include "engine/dsp/StereoFrame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// A stereo pair in one vector register: left in lane 0, right in lane 1. Arithmetic on it is
// lane by lane in the order written, so each lane gives bit for bit what the same expression
// gives on one channel, without a branch where the channels choose differently.
using StereoLanes = double __attribute__ ((vector_size (16)));
using StereoMask = long long __attribute__ ((vector_size (16)));
// Two such pairs side by side, as four lanes, and the mask a comparison of them gives.
using QuadLanes = double __attribute__ ((vector_size (32)));
using QuadMask = long long __attribute__ ((vector_size (32)));

namespace stereolanes
{
inline StereoLanes of (const StereoFrame& f) noexcept { return StereoLanes { f.left, f.right }; }
inline StereoFrame frame (StereoLanes x) noexcept { return { x[0], x[1] }; }

inline StereoLanes abs (StereoLanes x) noexcept
{
    return reinterpret_cast<StereoLanes> (reinterpret_cast<StereoMask> (x) & StereoMask { INT64_MAX, INT64_MAX });
}

// The larger of each lane as std::max (a, b) picks it: a unless a < b.
inline StereoLanes max (StereoLanes a, StereoLanes b) noexcept { return a < b ? b : a; }

// error over the largest of power, error and floor, so that an error above the power reads as
// 1, not more. Picks as std::max ({ power, error, floor }) does, NaN included, for one double
// or lane by lane.
template <typename T>
inline T boundedRatio (T error, T power, T floor) noexcept
{
    const T larger = power < error ? error : power;
    return error / (larger < floor ? floor : larger);
}

// Two first-order histories, one per lane, held in registers over a block.
struct FirstOrderLanes
{
    FirstOrderLanes (const FirstOrderState& left, const FirstOrderState& right) noexcept
        : x1 { left.x1, right.x1 }, y1 { left.y1, right.y1 }
    {
    }

    StereoLanes process (const FirstOrderCoefficients& c, StereoLanes x) noexcept
    {
        y1 = c.b0 * x + c.b1 * x1 + c.a1 * y1;
        x1 = x;
        return y1;
    }

    // Through the rise set in the lanes whose output is below x, the fall set in the others.
    // Both run, so that the choice stays off the feedback path from one value to the next.
    StereoLanes processRiseOrFall (const FirstOrderCoefficients& rise, const FirstOrderCoefficients& fall, StereoLanes x) noexcept
    {
        const StereoLanes risen = rise.b0 * x + rise.b1 * x1 + rise.a1 * y1;
        const StereoLanes fallen = fall.b0 * x + fall.b1 * x1 + fall.a1 * y1;
        y1 = y1 < x ? risen : fallen;
        x1 = x;
        return y1;
    }

    void storeTo (FirstOrderState& left, FirstOrderState& right) const noexcept
    {
        left = { x1[0], y1[0] };
        right = { x1[1], y1[1] };
    }

    StereoLanes x1, y1;
};

// A direct form I section's coefficients per lane, held in registers over a block.
struct BiquadCoefficientLanes
{
    BiquadCoefficientLanes() = default;
    BiquadCoefficientLanes (const BiquadCoefficients& left, const BiquadCoefficients& right) noexcept
        : b0 { left.b0, right.b0 }, b1 { left.b1, right.b1 }, b2 { left.b2, right.b2 }, a1 { left.a1, right.a1 }, a2 { left.a2, right.a2 }
    {
    }

    StereoLanes b0, b1, b2, a1, a2;
};

// Two direct form I histories, one per lane, through shared coefficients or a set per lane.
struct BiquadLanes
{
    BiquadLanes() = default;
    BiquadLanes (const BiquadState& left, const BiquadState& right) noexcept
        : x1 { left.x1, right.x1 }, x2 { left.x2, right.x2 }, y1 { left.y1, right.y1 }, y2 { left.y2, right.y2 }
    {
    }

    template <typename Coefficients>
    StereoLanes process (const Coefficients& c, StereoLanes x) noexcept
    {
        return directFormStep (c, x, x1, x2, y1, y2);
    }

    void storeTo (BiquadState& left, BiquadState& right) const noexcept
    {
        left = { x1[0], x2[0], y1[0], y2[0] };
        right = { x1[1], x2[1], y1[1], y2[1] };
    }

    StereoLanes x1, x2, y1, y2;
};

// Two ReleaseHolds, one per lane: each follows a rise at once and falls through the release.
struct ReleaseHoldLanes
{
    ReleaseHoldLanes (const ReleaseHold& left, const ReleaseHold& right) noexcept
        : held { left.held, right.held }, previous { left.previous, right.previous }
    {
    }

    StereoLanes process (const FirstOrderCoefficients& release, StereoLanes x) noexcept
    {
        held = held < x ? x : release.b0 * x + release.b1 * previous + release.a1 * held;
        previous = x;
        return held;
    }

    void storeTo (ReleaseHold& left, ReleaseHold& right) const noexcept
    {
        left = { held[0], previous[0] };
        right = { held[1], previous[1] };
    }

    StereoLanes held, previous;
};

// One section's coefficients, the same in every lane of Lanes. Kept in memory, a step of
// filter or cascade multiplies by them there, where a double would first be spread into a
// register on every frame once the histories fill the registers. The products are the same.
template <typename Lanes>
struct SpreadCoefficients
{
    SpreadCoefficients() = default;
    explicit SpreadCoefficients (const BiquadCoefficients& c) noexcept
    {
        spread (b0, c.b0);
        spread (b1, c.b1);
        spread (b2, c.b2);
        spread (a1, c.a1);
        spread (a2, c.a2);
    }

    Lanes b0, b1, b2, a1, a2;

private:
    static void spread (Lanes& lanes, double v) noexcept
    {
        for (std::size_t i = 0; i < sizeof (Lanes) / sizeof (double); ++i)
            lanes[i] = v;
    }
};

// The last two values of a signal per lane, kept in memory between calls.
template <typename Lanes>
struct LaneHistory
{
    double x1[sizeof (Lanes) / sizeof (double)] = {}, x2[sizeof (Lanes) / sizeof (double)] = {};
};

// A LaneHistory held in registers over a call.
template <typename Lanes>
struct HeldHistory
{
    HeldHistory() = default;

    explicit HeldHistory (const LaneHistory<Lanes>& h) noexcept
    {
        std::memcpy (&x1, h.x1, sizeof x1);
        std::memcpy (&x2, h.x2, sizeof x2);
    }

    void storeTo (LaneHistory<Lanes>& h) const noexcept
    {
        std::memcpy (h.x1, &x1, sizeof x1);
        std::memcpy (h.x2, &x2, sizeof x2);
    }

    void push (const Lanes& x) noexcept
    {
        x2 = x1;
        x1 = x;
    }

    Lanes x1, x2;
};

// Replaces x by a direct form I section's output and pushes x into the section's input
// history. Its output history is the next section's input, pushed there (or by the caller
// after the last one), so a cascade keeps one history per signal between sections. Each
// lane sums in the order of a scalar section (b0 x + b1 x1 + b2 x2 + a1 y1 + a2 y2), so
// each gives bit for bit what one channel of a stereo section would.
template <typename Coefficients, typename Lanes>
[[gnu::always_inline]] inline void filter (const Coefficients& c, Lanes& x, HeldHistory<Lanes>& in,
                                           const HeldHistory<Lanes>& out) noexcept
{
    const Lanes y = c.b0 * x + c.b1 * in.x1 + c.b2 * in.x2 + c.a1 * out.x1 + c.a2 * out.x2;
    in.push (x);
    x = y;
}

// Runs x through a cascade of sections sections, held[k] being section k's input history and
// held[sections] the last one's output history, pushed here.
template <typename Coefficients, typename Lanes, typename SectionCount>
[[gnu::always_inline]] inline void cascade (const Coefficients* c, HeldHistory<Lanes>* held,
                                            SectionCount sections, Lanes& x) noexcept
{
    for (int k = 0; k < static_cast<int> (sections); ++k)
        filter (c[k], x, held[k], held[k + 1]);
    held[static_cast<int> (sections)].push (x);
}
} // namespace stereolanes
