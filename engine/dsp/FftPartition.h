#pragma once

#include "engine/dsp/AlignedBuffer.h"
#include "engine/dsp/RealFft.h"
#include "engine/dsp/StereoFrame.h"

#include <cstdint>

// Block convolution of a stream with a kernel of up to N taps through FFTs of size 2N,
// one frame in and one frame out per call. Element is double (mono) or StereoFrame (two
// independent lanes transformed together). Until a kernel is loaded the partition passes
// its input through with the same delay as a kernel centred on tap N/2 (when centred) or
// starting at tap 0.
template <typename Element>
class FftPartition
{
public:
    // Allocates every buffer and the transform for blocks of n frames (none for n = 0);
    // clears history and returns to pass-through. Preparation only.
    void setSize (int n, bool centred);

    // Loads a kernel (its first N taps, the rest zero; a stereo partition uses each tap for
    // both lanes) and leaves pass-through. The block counter and history are kept, so the
    // new kernel applies from the next block. Allocates nothing.
    void loadKernel (const double* taps, int count) noexcept;

    Element process (Element input) noexcept;

    // Silences the history without changing sizes or the kernel.
    void clearState() noexcept;

    int getBlockSize() const { return blockSize; }
    bool isPassThrough() const { return passThrough; }
    int getLatency() const { return blockSize + (centred ? blockSize / 2 : 0); }
    // Frames after which a partition that stood still gives only what it was fed since: the
    // block it stopped in, the next block and the kernel's reach of one more.
    int getRefillLength() const { return 3 * blockSize; }

private:
    static constexpr int lanes = sizeof (Element) / sizeof (double);
    using Buffer = AlignedBuffer<double, 64>;

    void processBlock() noexcept;
    double* outputBlock (int which) noexcept { return which == 0 ? outputB.data() : outputC.data(); }

    int blockSize = 0;
    bool centred = false;
    Buffer input, outputB, outputC, kernelSpectrum, inputSpectrum, accumulator;
    std::uint32_t counter = 0;
    int current = 0, previous = 1;
    bool passThrough = true;
    RealFft fft;
};

using MonoFftPartition = FftPartition<double>;
using StereoFftPartition = FftPartition<StereoFrame>;
