#pragma once

#include "engine/dsp/StereoLanes.h"
#include "engine/dsp/TargetClones.h"

#include <cmath>
#include <cstring>
#include <immintrin.h>
#if defined(__GLIBC__)
    #include <gnu/libc-version.h>
#endif

// std::tanh of both lanes at once, on x86-64 where AVX2 and FMA are usable, with glibc 2.36.
//
// On such a machine the C library (glibc 2.36) computes tanh (x) for 2^-55 <= |x| < 1 as
// -t / (t + 2) with t = expm1 (-2 |x|), its sign then set to x's, and runs the build of expm1
// compiled with fused multiply-adds. tanhInCommonRange repeats those operations one for one,
// in lanes: the same constants, the same argument reduction (k is 0, -1, -2 or -3 there),
// a fused multiply-add exactly where that build has one and a plain multiply and add where
// it has none, so each lane rounds as the library's call does and gives the same bits. A
// pair with a lane outside that range calls the library.
namespace tanhlanes
{
namespace detail
{
// The lanes' fused forms: a * b + c, a * b - c and c - a * b, each rounded once.
[[gnu::always_inline]] GRAVORA_FUSED_TARGET inline StereoLanes multiplyAdd (StereoLanes a, StereoLanes b, StereoLanes c) noexcept
{
    return _mm_fmadd_pd (a, b, c);
}

[[gnu::always_inline]] GRAVORA_FUSED_TARGET inline StereoLanes multiplySubtract (StereoLanes a, StereoLanes b, StereoLanes c) noexcept
{
    return _mm_fmsub_pd (a, b, c);
}

[[gnu::always_inline]] GRAVORA_FUSED_TARGET inline StereoLanes negatedMultiplyAdd (StereoLanes a, StereoLanes b, StereoLanes c) noexcept
{
    return _mm_fnmadd_pd (a, b, c);
}

inline StereoLanes both (double v) noexcept { return StereoLanes { v, v }; }

// expm1 (a) for a in (-2, -2^-54], as the library's fused build computes it.
[[gnu::always_inline]] GRAVORA_FUSED_TARGET inline StereoLanes expm1OfNegative (StereoLanes a) noexcept
{
    const StereoLanes ln2Hi = both (0x1.62e42fee00000p-1), ln2Lo = both (0x1.a39ef35793c76p-33);
    const StereoLanes one = both (1.0), half = both (0.5);

    // a = k ln2 + r: k is 0 up to |a| of 0.5 ln2, -1 up to 1.5 ln2 and rounded from a / ln2
    // beyond, the bounds being those the library reads from a's high word.
    const StereoLanes magnitude = stereolanes::abs (a);
    const StereoLanes rounded = _mm_round_pd (a * both (0x1.71547652b82fep+0) + both (-0.5), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    const StereoLanes k = magnitude < both (0x1.62e43p-2) ? both (0.0) : magnitude < both (0x1.0a2b2p+0) ? both (-1.0) : rounded;
    // With k = 0 this leaves r = a and c = 0, as the library's k = 0 path has them.
    const StereoLanes hi = negatedMultiplyAdd (k, ln2Hi, a), lo = k * ln2Lo;
    const StereoLanes r = hi - lo, c = (hi - r) - lo;

    const StereoLanes hfx = r * half, hxs = r * hfx, h2 = hxs * hxs, h4 = h2 * h2;
    const StereoLanes r1 = multiplyAdd (h4,
                                        multiplyAdd (hxs, both (-0x1.afdb76e09c32dp-23), both (0x1.0cfca86e65239p-18)),
                                        multiplyAdd (h2,
                                                     multiplyAdd (hxs, both (-0x1.4ce199eaadbb7p-14), both (0x1.a01a019fe5585p-10)),
                                                     multiplyAdd (hxs, both (-0x1.11111111110f4p-5), one)));
    const StereoLanes t = negatedMultiplyAdd (r1, hfx, both (3.0));
    const StereoLanes e = (r1 - t) / negatedMultiplyAdd (r, t, both (6.0)) * hxs;

    const StereoLanes whenZero = r - multiplySubtract (r, e, hxs);
    const StereoLanes ek = multiplySubtract (e - c, r, c) - hxs;
    const StereoLanes whenMinusOne = multiplyAdd (half, r - ek, both (-0.5));
    // The library adds k to the exponent of 1 - (ek - r), which lies near 1: the same as
    // multiplying by 2^k, with k -2 or -3 here.
    const StereoLanes whenBelow = (one - (ek - r)) * (k == -2.0 ? both (0x1p-2) : both (0x1p-3)) - one;
    return k == 0.0 ? whenZero : k == -1.0 ? whenMinusOne : whenBelow;
}
} // namespace detail

// Whether both lanes lie where tanhInCommonRange gives the library's result: 2^-55 <= |x| < 1.
inline bool inCommonRange (StereoLanes x) noexcept
{
    const StereoLanes magnitude = stereolanes::abs (x);
    const StereoMask inside = (magnitude >= 0x1p-55) & (magnitude < 1.0);
    return inside[0] & inside[1];
}

// The fused operations live in this one function, which the check for fused multiply-adds
// in the engine's objects lets through by its name. Kept out of line so that they stay in it;
// it calls nothing, so its callers keep their registers except the few it uses.
[[gnu::noinline]] GRAVORA_FUSED_TARGET inline StereoLanes tanhInCommonRange (StereoLanes x) noexcept
{
    const StereoLanes t = detail::expm1OfNegative (stereolanes::abs (x) * -2.0);
    const StereoLanes z = -t / (t + 2.0);
    const StereoMask sign = reinterpret_cast<StereoMask> (x) & StereoMask { INT64_MIN, INT64_MIN };
    return reinterpret_cast<StereoLanes> (reinterpret_cast<StereoMask> (z) ^ sign);
}

// Whether tanh below may run here: where AVX2 and FMA are usable the library picks the build of
// expm1 that tanhInCommonRange repeats. The lanes copy one library release's operations, so
// any other release (or another C library), whose tanh may round differently, is called instead.
inline bool runsHere() noexcept
{
#if defined(__GLIBC__)
    static const bool usable = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma")
               && std::strcmp (gnu_get_libc_version(), "2.36") == 0;
    }();
    return usable;
#else
    return false;
#endif
}

// std::tanh of each lane, bit for bit, where runsHere.
inline StereoLanes tanh (StereoLanes x) noexcept
{
    if (__builtin_expect (inCommonRange (x), 1))
        return tanhInCommonRange (x);
    return StereoLanes { std::tanh (x[0]), std::tanh (x[1]) };
}
} // namespace tanhlanes
