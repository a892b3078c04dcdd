/*
 * Turns a packed spectrum into a windowed, centred FIR kernel and feeds it to the partition that
 * convolves. prepare has to come first, since the design steps do nothing until the transform
 * exists. The data then goes from work[0] through the inverse transform into work[1] and,
 * windowed, into work[2], which the partition reads until its load ends.
 */
#include "engine/dsp/FftKernelFilter.h"

#include "engine/dsp/FftSize.h"

#include <cmath>
#include <vector>

template <typename Element>
void FftKernelFilter<Element>::prepare (double fs)
{
    if (fs == sampleRate)
        return;

    const int n = fftSizeFor (static_cast<int> (std::floor (lengthSeconds * fs + 0.5)));
    fft.setSize (n, 1);
    for (auto& buffer : work)
        buffer.allocate (static_cast<std::size_t> (n));
    window.allocate (static_cast<std::size_t> (n));
    for (int i = 0; i < n; ++i)
        window[static_cast<std::size_t> (i)] = 0.5 * (1.0 - std::cos (2.0 * M_PI * i / n));

    std::vector<double> frequencies (static_cast<std::size_t> (n / 2 + 1));
    for (std::size_t i = 0; i < frequencies.size(); ++i)
        frequencies[i] = static_cast<double> (i) * fs / n;
    grid.setFrequencies (frequencies.data(), static_cast<int> (frequencies.size()), fs);

    partition.setSize (n, true, partitionFrames);
    fftSize = n;
    // Set last, so that after an allocation throws, a second call with the same fs does the work
    // again.
    sampleRate = fs;
}

template <typename Element>
void FftKernelFilter<Element>::loadPackedSpectrum() noexcept
{
    transformPackedSpectrum();
    if (canDesign())
        partition.loadKernel (work[2].data(), fftSize);
}

template <typename Element>
void FftKernelFilter<Element>::transformPackedSpectrum() noexcept
{
    if (! canDesign())
        return;

    const int n = fftSize;
    const int half = n / 2;
    double* x = work[1].data();
    double* kernel = work[2].data();
    fft.backward (work[0].data(), x);

    const double* w = window.data();
    // The inverse transform has time zero at index 0; swapping the halves puts it at tap N/2,
    // where the window is 1.
    for (int i = 0; i < half; ++i)
        kernel[i + half] = x[i] / n * w[i + half];
    for (int i = half; i < n; ++i)
        kernel[i - half] = x[i] / n * w[i - half];
}

template <typename Element>
void FftKernelFilter<Element>::beginKernelLoad() noexcept
{
    if (canDesign())
        partition.beginKernel (work[2].data(), fftSize);
}

template class FftKernelFilter<double>;
template class FftKernelFilter<StereoFrame>;
