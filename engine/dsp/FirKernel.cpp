/*
 * Sizes, fills and copies a FIR's padded coefficient array and its history buffer.
 */
#include "engine/dsp/FirKernel.h"

#include <algorithm>

std::size_t firHistoryFrames (std::uint32_t n)
{
    return (2 * static_cast<std::size_t> (n) + FirKernel::headroom + 3) / 4 * 4;
}

// The history is sized from count even when a tap is dropped. A count of 0 never reads c, which
// may then be null.
FirKernel::FirKernel (const double* c, std::uint32_t count)
    : history (firHistoryFrames (count)),
      requestedCount (count),
      taps (count % 2 == 1 && c[count - 1] == 0.0 ? count - 1 : count)
{
    coefficientArray.allocate ((static_cast<std::size_t> (taps) + 7) / 8 * 8);
    std::copy (c, c + taps, coefficientArray.data());
}

void FirKernel::assign (const FirKernel& other)
{
    if (other.taps != taps || coefficientArray.size() != other.coefficientArray.size())
        coefficientArray.allocate (other.coefficientArray.size());
    // Copies the zero padding too; history contents and writeIndex are left for the caller to
    // clear.
    std::copy (other.coefficients(), other.coefficients() + other.coefficientArray.size(), coefficientArray.data());
    if (history.size() != other.history.size())
        history.allocate (other.history.size());
    requestedCount = other.requestedCount;
    taps = other.taps;
}
