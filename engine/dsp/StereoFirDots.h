#pragma once

#include "engine/dsp/AlignedBuffer.h"
#include "engine/dsp/InstructionSetVersions.h"
#include "engine/dsp/StereoFrame.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// FIR coefficients laid out for stereo frames: each coefficient twice, so that four
// interleaved frames meet their four coefficients in one run of eight doubles.
class StereoFirTaps
{
public:
    StereoFirTaps() = default;
    StereoFirTaps (const double* coefficients, std::uint32_t count);

    std::uint32_t getTaps() const noexcept { return taps; }
    const double* data() const noexcept { return doubled.data(); }

private:
    AlignedBuffer<double, 64> doubled;
    std::uint32_t taps = 0;
};

namespace stereoFir
{
// Two or four stereo frames, or as many of the (left, right) partial sums of one dot product.
typedef double Pair __attribute__ ((vector_size (32)));
typedef double Quad __attribute__ ((vector_size (64)));
// One stereo frame: a (left, right) pair.
typedef double Duo __attribute__ ((vector_size (16)));

// Partial sum u of a channel pair from a product's partial sums: lane 2 (u mod framesPerVec)
// + channel of vector u / framesPerVec.
template <typename Vec, std::size_t vecs>
__attribute__ ((always_inline)) inline Duo partial (const Vec (&sum)[vecs], std::size_t u) noexcept
{
    constexpr std::size_t framesPerVec = sizeof (Vec) / sizeof (StereoFrame);
    const Vec& v = sum[u / framesPerVec];
    const std::size_t lane = 2 * (u % framesPerVec);
    return Duo { v[lane], v[lane + 1] };
}

// The results of N products from their partial sums, product n's history at history (n):
// the taps past the last whole four go to partial sum 0, then the sums pair up. Both
// channels go together as (left, right) pairs, the same additions per channel; the N
// products finish side by side, so that their sums stay in registers.
template <typename Vec, std::size_t N, std::size_t vecs, typename History>
__attribute__ ((always_inline)) inline void finish (const StereoFirTaps& taps, const Vec (&sum)[N][vecs], History history,
                                                    StereoFrame* out) noexcept
{
    const double* c = taps.data();
    const std::size_t count = taps.getTaps();
    Duo first[N];
    for (std::size_t n = 0; n < N; ++n)
        first[n] = partial (sum[n], 0);
    for (std::size_t k = count / 4 * 4; k < count; ++k)
    {
        Duo coefficient;
        std::memcpy (&coefficient, c + 2 * k, sizeof (Duo)); // the coefficient twice
        for (std::size_t n = 0; n < N; ++n)
        {
            Duo frame;
            std::memcpy (&frame, history (n) + k, sizeof (Duo));
            first[n] += coefficient * frame;
        }
    }
    for (std::size_t n = 0; n < N; ++n)
    {
        const Duo result = (first[n] + partial (sum[n], 1)) + (partial (sum[n], 2) + partial (sum[n], 3));
        out[n] = { result[0], result[1] };
    }
}

// N dot products with the same taps over N histories: out[n] = sum over k of c[k] x[n][k],
// per channel, on vectors of Vec. Each product keeps firDot's arithmetic exactly (tap k goes
// to partial sum k mod 4, the taps past the last whole four to partial sum 0, the same final
// pairing), so the results are bit-identical to firDot's; running N of them side by side
// lets the additions of one overlap those of the others instead of waiting on their own.
// Always inlined, so that it is compiled for the instruction set of each caller's version.
template <typename Vec, std::size_t N>
__attribute__ ((always_inline)) inline void dots (const StereoFirTaps& taps, const StereoFrame* const* x, StereoFrame* out) noexcept
{
    constexpr std::size_t framesPerVec = sizeof (Vec) / sizeof (StereoFrame), vecs = 4 / framesPerVec;
    const double* c = taps.data();
    const std::size_t whole = taps.getTaps() / 4;
    // Set one by one, since clearing the arrays as a whole may go through memory first.
    Vec sum[N][vecs];
    for (std::size_t n = 0; n < N; ++n)
        for (std::size_t v = 0; v < vecs; ++v)
            sum[n][v] = Vec {};
    for (std::size_t b = 0; b < whole; ++b)
        for (std::size_t v = 0; v < vecs; ++v)
        {
            Vec coefficients, frames;
            std::memcpy (&coefficients, c + 8 * b + 2 * framesPerVec * v, sizeof (Vec));
            for (std::size_t n = 0; n < N; ++n)
            {
                std::memcpy (&frames, x[n] + 4 * b + framesPerVec * v, sizeof (Vec));
                sum[n][v] += coefficients * frames;
            }
        }
    finish (taps, sum, [x] (std::size_t n) { return x[n]; }, out);
}

// As dots<Quad, N>, over histories that step back S frames each (x[n] = x0 - S n), S a
// divisor of four: the four frames product n reads at one run of four taps are those product
// n - 4 / S read at the run before, so each run loads only 4 / S new vectors and hands the
// others on in registers, leaving the loads to keep pace with the multiplies and adds.
template <std::size_t N, std::size_t S>
__attribute__ ((always_inline)) inline void steppedDots (const StereoFirTaps& taps, const StereoFrame* x0, StereoFrame* out) noexcept
{
    static_assert (4 % S == 0 && N % (4 / S) == 0);
    constexpr std::size_t fresh = 4 / S;
    const double* c = taps.data();
    const std::size_t whole = taps.getTaps() / 4;
    Quad sum[N][1], frames[N];
    for (std::size_t n = 0; n < N; ++n)
    {
        sum[n][0] = Quad {};
        std::memcpy (&frames[n], x0 - S * n, sizeof (Quad));
    }
    for (std::size_t b = 0; b < whole; ++b)
    {
        if (b > 0)
        {
            for (std::size_t n = N - 1; n >= fresh; --n)
                frames[n] = frames[n - fresh];
            for (std::size_t n = 0; n < fresh; ++n)
                std::memcpy (&frames[n], x0 - S * n + 4 * b, sizeof (Quad));
        }
        Quad coefficients;
        std::memcpy (&coefficients, c + 8 * b, sizeof (Quad));
        for (std::size_t n = 0; n < N; ++n)
            sum[n][0] += coefficients * frames[n];
    }
    finish (taps, sum, [x0] (std::size_t n) { return x0 - S * n; }, out);
}

template <typename Vec>
__attribute__ ((always_inline)) inline void dots (const StereoFirTaps& taps, const StereoFrame* const* x, int n, StereoFrame* out) noexcept
{
    int i = 0;
    // A product whose four partial sums fill one register leaves room for eight side by
    // side: enough to keep the adders busy rather than waiting on each sum's last addition.
    // In two registers, six fit beside the coefficients; eight left go as two fours, which
    // share their coefficients' loads better than six and two.
    if constexpr (sizeof (Vec) == 4 * sizeof (StereoFrame))
        for (; i + 8 <= n; i += 8)
            dots<Vec, 8> (taps, x + i, out + i);
    else
        for (; i + 6 <= n && n - i != 8; i += 6)
            dots<Vec, 6> (taps, x + i, out + i);
    for (; i + 4 <= n; i += 4)
        dots<Vec, 4> (taps, x + i, out + i);
    if (i + 2 <= n)
    {
        dots<Vec, 2> (taps, x + i, out + i);
        i += 2;
    }
    if (i < n)
        dots<Vec, 1> (taps, x + i, out + i);
}
} // namespace stereoFir

// The dot products of stereoFir::dots over n histories (any n), four or two at a time where
// it can, on the widest vectors of the instruction set. Meant for the versions of
// runForInstructionSet, so that the results stay bit-identical on every processor.
template <InstructionSet set>
__attribute__ ((always_inline)) inline void stereoFirDots (const StereoFirTaps& taps, const StereoFrame* const* x, int n, StereoFrame* out) noexcept
{
    if constexpr (set == InstructionSet::avx512)
        stereoFir::dots<stereoFir::Quad> (taps, x, n, out);
    else
        stereoFir::dots<stereoFir::Pair> (taps, x, n, out);
}

// The products of stereoFirDots over n histories stepping back step frames each, the first
// at x0 (step 1: consecutive input frames; step F: the groups of a decimator by F).
template <InstructionSet set>
__attribute__ ((always_inline)) inline void stereoFirSteppedDots (const StereoFirTaps& taps, const StereoFrame* x0, int step, int n,
                                                                  StereoFrame* out) noexcept
{
    int i = 0;
    if constexpr (set == InstructionSet::avx512)
        if (4 % step == 0)
            for (; i + 8 <= n; i += 8)
            {
                const StereoFrame* first = x0 - step * i;
                if (step == 1)
                    stereoFir::steppedDots<8, 1> (taps, first, out + i);
                else if (step == 2)
                    stereoFir::steppedDots<8, 2> (taps, first, out + i);
                else
                    stereoFir::steppedDots<8, 4> (taps, first, out + i);
            }
    const StereoFrame* x[32];
    while (i < n)
    {
        const int together = std::min (32, n - i);
        for (int j = 0; j < together; ++j)
            x[j] = x0 - step * (i + j);
        stereoFirDots<set> (taps, x, together, out + i);
        i += together;
    }
}
