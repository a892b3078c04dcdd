#pragma once

#include "engine/dsp/AlignedBuffer.h"
#include "engine/dsp/FftPartition.h"
#include "engine/dsp/RealFft.h"
#include "engine/dsp/ResponseGrid.h"

#include <array>

// A linear-phase FIR stage run by FFT convolution: the partition that convolves, and what a
// kernel design needs at the partition's size N (the bin frequencies, a transform of size N
// and its work buffers). The kernel is designed as a packed spectrum and centred on tap N/2.
template <typename Element>
class FftKernelFilter
{
public:
    // The kernel spans about lengthSeconds.
    explicit FftKernelFilter (double kernelSeconds) : lengthSeconds (kernelSeconds) {}

    // Sizes everything for rate fs (N from the kernel length) and returns the partition to
    // pass-through; nothing happens when fs is the rate already. Allocates.
    void prepare (double fs);

    double getSampleRate() const noexcept { return sampleRate; }
    int getFftSize() const noexcept { return fftSize; }
    int getLatency() const noexcept { return partition.getLatency(); }
    int getRefillLength() const noexcept { return partition.getRefillLength(); }
    bool isPassThrough() const noexcept { return partition.isPassThrough(); }

    // The N/2 + 1 bin frequencies k fs / N.
    const ResponseGrid& getGrid() const noexcept { return grid; }

    // Whether a kernel can be designed: the transform exists.
    bool canDesign() const noexcept { return fft.isValid(); }

    // N doubles that the design fills with the kernel's spectrum in the ordered layout
    // [X0, X(N/2), re X1, im X1, ...].
    double* packedSpectrum() noexcept { return work[0].data(); }

    // Turns the packed spectrum into the kernel (inverse transform, shifted by N/2, scaled
    // by 1/N, Hann window) and loads it; history is kept, so the new kernel applies from the
    // partition being filled. Allocates nothing.
    void loadPackedSpectrum() noexcept;
    // loadPackedSpectrum in steps, for a design spread over several audio blocks: the
    // transform, then the load begun and continued a share at a time until it returns true
    // (see FftPartition). The packed spectrum may be rewritten meanwhile, not transformed.
    void transformPackedSpectrum() noexcept;
    void beginKernelLoad() noexcept;
    bool continueKernelLoad() noexcept { return partition.continueKernel(); }

    Element process (Element e) noexcept { return partition.process (e); }
    void clearState() noexcept { partition.clearState(); }

private:
    // Partitions of 512 frames: at each, a transform pair of 1024 and N/512 + 1 spectral
    // multiply-adds of 513 bins, a few per cent of a 64-frame block at 192 kHz, where a
    // transform pair of the whole kernel (N = 9600, 19,200 points) takes about a fifth of
    // it on top of the block's own work. Smaller partitions cost as much at each and more
    // often.
    static constexpr int partitionFrames = 512;

    double sampleRate = 0.0;
    int fftSize = 0;
    ResponseGrid grid;
    RealFft fft;
    std::array<AlignedBuffer<double, 64>, 3> work; // packed spectrum, transform output, kernel
    AlignedBuffer<double, 64> window; // the Hann window, made once per rate
    FftPartition<Element> partition;
    double lengthSeconds;
};

using MonoFftKernelFilter = FftKernelFilter<double>;
using StereoFftKernelFilter = FftKernelFilter<StereoFrame>;
