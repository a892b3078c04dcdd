#pragma once

#include "engine/dsp/AlignedBuffer.h"
#include "engine/dsp/StereoFrame.h"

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
// Two stereo frames, or two of the (left, right) partial sums of one dot product.
typedef double Pair __attribute__ ((vector_size (32)));
} // namespace stereoFir

// N dot products with the same taps over N histories: out[n] = sum over k of c[k] x[n][k],
// per channel. Each product keeps firDot's arithmetic exactly (tap k goes to partial sum
// k mod 4, the taps past the last whole four to partial sum 0, the same final pairing), so
// the results are bit-identical to firDot's; running N of them side by side lets the
// additions of one overlap those of the others instead of waiting on their own.
// Always inlined, so that it is compiled for the instruction set of each caller's clone.
template <std::size_t N>
__attribute__ ((always_inline)) inline void stereoFirDots (const StereoFirTaps& taps, const StereoFrame* const* x, StereoFrame* out) noexcept
{
    using stereoFir::Pair;
    const double* c = taps.data();
    const std::size_t count = taps.getTaps(), whole = count / 4;
    // Partial sums 0 and 1, 2 and 3; set one by one, since clearing the arrays as a whole
    // may go through memory first.
    Pair low[N], high[N];
    for (std::size_t n = 0; n < N; ++n)
        low[n] = high[n] = Pair { 0.0, 0.0, 0.0, 0.0 };
    for (std::size_t b = 0; b < whole; ++b)
    {
        Pair c01, c23;
        std::memcpy (&c01, c + 8 * b, sizeof (Pair));
        std::memcpy (&c23, c + 8 * b + 4, sizeof (Pair));
        for (std::size_t n = 0; n < N; ++n)
        {
            Pair x01, x23;
            std::memcpy (&x01, x[n] + 4 * b, sizeof (Pair));
            std::memcpy (&x23, x[n] + 4 * b + 2, sizeof (Pair));
            low[n] += c01 * x01;
            high[n] += c23 * x23;
        }
    }
    for (std::size_t n = 0; n < N; ++n)
    {
        double left = low[n][0], right = low[n][1];
        for (std::size_t k = 4 * whole; k < count; ++k)
        {
            left += c[2 * k] * x[n][k].left;
            right += c[2 * k] * x[n][k].right;
        }
        out[n] = { (left + low[n][2]) + (high[n][0] + high[n][2]), (right + low[n][3]) + (high[n][1] + high[n][3]) };
    }
}

// stereoFirDots over n histories (any n), four or two at a time where it can.
__attribute__ ((always_inline)) inline void stereoFirDots (const StereoFirTaps& taps, const StereoFrame* const* x, int n, StereoFrame* out) noexcept
{
    int i = 0;
    for (; i + 4 <= n; i += 4)
        stereoFirDots<4> (taps, x + i, out + i);
    if (i + 2 <= n)
    {
        stereoFirDots<2> (taps, x + i, out + i);
        i += 2;
    }
    if (i < n)
        stereoFirDots<1> (taps, x + i, out + i);
}
