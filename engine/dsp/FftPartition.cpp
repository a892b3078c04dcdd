#include "engine/dsp/FftPartition.h"

#include <algorithm>
#include <cstring>

namespace
{
double* lanesOf (double& e) { return &e; }
double* lanesOf (StereoFrame& e) { return &e.left; }
} // namespace

template <typename Element>
void FftPartition<Element>::setSize (int n, bool isCentred)
{
    // Built aside, so that running out of memory leaves the partition as it was.
    FftPartition fresh;
    fresh.blockSize = std::max (n, 0);
    fresh.centred = isCentred;
    const auto doubles = static_cast<std::size_t> (2 * fresh.blockSize * lanes);
    for (auto* buffer : { &fresh.input, &fresh.outputB, &fresh.outputC, &fresh.kernelSpectrum, &fresh.inputSpectrum, &fresh.accumulator })
        buffer->allocate (doubles);
    if (fresh.blockSize > 0)
        fresh.fft.setSize (2 * fresh.blockSize, lanes);
    *this = std::move (fresh);
}

template <typename Element>
void FftPartition<Element>::loadKernel (const double* taps, int count) noexcept
{
    if (blockSize == 0)
    {
        passThrough = true;
        return;
    }
    // The input spectrum is rebuilt from scratch at every block, so it can hold the padded
    // kernel meanwhile.
    inputSpectrum.clear();
    const int used = std::min (count, blockSize);
    for (int i = 0; i < used; ++i)
        for (int l = 0; l < lanes; ++l)
            inputSpectrum[static_cast<std::size_t> (i * lanes + l)] = taps[i];
    fft.forward (inputSpectrum.data(), kernelSpectrum.data());
    passThrough = false;
}

template <typename Element>
Element FftPartition<Element>::process (Element e) noexcept
{
    if (blockSize == 0)
        return e;

    const auto at = static_cast<std::size_t> (counter) * lanes;
    std::memcpy (input.data() + at, lanesOf (e), sizeof (Element));

    Element out {};
    const double* tail = outputBlock (current) + static_cast<std::size_t> (blockSize) * lanes + at;
    const double* head = outputBlock (previous) + at;
    double* o = lanesOf (out);
    for (int l = 0; l < lanes; ++l)
        o[l] = tail[l] + head[l];

    if (++counter == static_cast<std::uint32_t> (blockSize))
        processBlock();
    return out;
}

template <typename Element>
void FftPartition<Element>::processBlock() noexcept
{
    double* out = outputBlock (current);
    const auto blockDoubles = static_cast<std::size_t> (blockSize * lanes);
    if (passThrough)
    {
        const auto offset = static_cast<std::size_t> ((centred ? blockSize / 2 : 0) * lanes);
        std::fill (out, out + 2 * blockDoubles, 0.0);
        std::copy (input.data(), input.data() + blockDoubles, out + offset);
    }
    else
    {
        fft.forward (input.data(), inputSpectrum.data());
        accumulator.clear();
        fft.zconvolveAccumulate (kernelSpectrum.data(), inputSpectrum.data(), accumulator.data(), 1.0 / (2 * blockSize));
        fft.backward (accumulator.data(), out);
    }
    std::swap (current, previous);
    counter = 0;
}

// Only what is read before it is written again: the next block's input is written whole
// before its transform (whose padding stays zero), and the current output block is
// rewritten whole at the next block, after its upper half has been read.
template <typename Element>
void FftPartition<Element>::clearState() noexcept
{
    counter = 0;
    const auto blockDoubles = static_cast<std::size_t> (blockSize * lanes);
    double* upper = outputBlock (current) + blockDoubles;
    std::fill (upper, upper + blockDoubles, 0.0);
    std::fill (outputBlock (previous), outputBlock (previous) + 2 * blockDoubles, 0.0);
}

template class FftPartition<double>;
template class FftPartition<StereoFrame>;
