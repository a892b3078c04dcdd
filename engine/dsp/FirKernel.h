#pragma once

#include "engine/dsp/AlignedBuffer.h"
#include "engine/dsp/StereoFrame.h"

#include <cstdint>

// FIR coefficients with a stereo history for running them. The history holds 2 count + 32
// frames, the first 32 in front of its start left free for a block written ahead of it.
class FirKernel
{
public:
    static constexpr std::uint32_t headroom = 32;

    // The first count values of coefficients; an odd count whose last coefficient is exactly 0
    // drops that coefficient.
    FirKernel (const double* coefficients, std::uint32_t count);

    // Becomes a copy of other's coefficients, re-allocating only where the tap count or
    // the history length differs.
    void assign (const FirKernel& other);

    std::uint32_t getRequestedCount() const noexcept { return requestedCount; }
    std::uint32_t getTaps() const noexcept { return taps; }

    // taps values, followed by zeros up to a multiple of 8.
    double* coefficients() noexcept { return coefficientArray.data(); }
    const double* coefficients() const noexcept { return coefficientArray.data(); }

    // history frames from the start (headroom frames before it are valid too).
    StereoFrame* historyStart() noexcept { return history.data() + headroom; }
    std::size_t historyFrames() const noexcept { return history.size() - headroom; }

    std::uint32_t writeIndex = 0;

    void clearState() noexcept
    {
        history.clear();
        writeIndex = 0;
    }

private:
    AlignedBuffer<double, 16> coefficientArray;
    AlignedBuffer<StereoFrame, 16> history;
    std::uint32_t requestedCount = 0;
    std::uint32_t taps = 0;
};

// 2 n + headroom frames rounded up to a multiple of 4: the history of a filter of n taps.
std::size_t firHistoryFrames (std::uint32_t n);

// sum over k < taps of c[k] * x[k], per channel. Four partial sums per channel keep the
// additions from waiting on each other.
inline StereoFrame firDot (const double* c, const StereoFrame* x, std::uint32_t taps) noexcept
{
    double left[4] {}, right[4] {};
    std::uint32_t k = 0;
    for (; k + 4 <= taps; k += 4)
        for (std::uint32_t u = 0; u < 4; ++u)
        {
            left[u] += c[k + u] * x[k + u].left;
            right[u] += c[k + u] * x[k + u].right;
        }
    for (; k < taps; ++k)
    {
        left[0] += c[k] * x[k].left;
        right[0] += c[k] * x[k].right;
    }
    return { (left[0] + left[1]) + (left[2] + left[3]), (right[0] + right[1]) + (right[2] + right[3]) };
}
