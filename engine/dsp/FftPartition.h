#pragma once

#include "engine/dsp/AlignedBuffer.h"
#include "engine/dsp/RealFft.h"
#include "engine/dsp/StereoFrame.h"

#include <cstdint>

// Convolution of a stream with a kernel of up to N taps, one frame in and one frame out per
// call, delayed by N frames. Element is double (mono) or StereoFrame (two independent lanes
// transformed together). Until a kernel is loaded the partition passes its input through
// with the same delay as a kernel centred on tap N/2 (when centred) or starting at tap 0.
//
// The input is cut into partitions of P <= N frames. The frame that completes one transforms
// it (an FFT of size 2P), multiplies its spectrum with each of the kernel's partition spectra
// into the accumulators of the output partitions it reaches, and transforms back the one
// accumulator that is due: no frame carries more than one transform pair of size 2P and
// N/P + 1 spectral multiply-adds. The N - P frames of delay beyond one partition are the
// kernel's leading partitions, all zero, which are never multiplied.
template <typename Element>
class FftPartition
{
public:
    // Allocates every buffer and the transforms for a kernel of up to n taps in partitions
    // of partitionSize frames (n when 0 or above n; nothing for n = 0); clears history and
    // returns to pass-through. Preparation only.
    void setSize (int n, bool centred, int partitionSize = 0);

    // Loads a kernel (its first N taps, the rest zero; a stereo partition uses each tap for
    // both lanes) and leaves pass-through. History is kept: the input of the partition being
    // filled and all later input take the new kernel, earlier input rings out with the kernel
    // it was taken with. Allocates nothing.
    void loadKernel (const double* taps, int count) noexcept;

    // loadKernel spread over several calls: beginKernel starts a load (a load in progress
    // starts again), each continueKernel transforms the next few kernel partitions (about
    // 1024 taps) and returns true once the kernel is loaded, when it takes over as
    // loadKernel's does. The taps must stay as they are until then; the kernel loaded
    // before plays meanwhile. Allocate nothing.
    void beginKernel (const double* taps, int count) noexcept;
    bool continueKernel() noexcept;

    Element process (Element input) noexcept;

    // Silences the history without changing sizes or the kernel.
    void clearState() noexcept;

    int getBlockSize() const { return blockSize; }
    int getPartitionSize() const { return partitionSize; }
    bool isPassThrough() const { return passThrough; }
    int getLatency() const { return blockSize + centring(); }
    // Frames after which a partition that stood still gives only what it was fed since: the
    // partition it stopped in, the delay and the kernel's reach, within three times N.
    int getRefillLength() const { return 3 * blockSize; }

private:
    static constexpr int lanes = sizeof (Element) / sizeof (double);
    using Buffer = AlignedBuffer<double, 64>;

    int centring() const { return centred ? blockSize / 2 : 0; }
    std::size_t spectrumDoubles() const { return static_cast<std::size_t> (2 * partitionSize * lanes); }
    double* accumulator (std::int64_t outputPartition) noexcept;
    double* kernelSpectrum (int set, int k) noexcept;
    void processPartition() noexcept;
    void accumulate() noexcept;
    void addToOutput (const double* x, int frames, int ahead) noexcept;
    void transformKernelPartition (int k) noexcept;

    int blockSize = 0, partitionSize = 0;
    bool centred = false;
    // Kernel partitions from firstPartition on are multiplied; partition p reaches the output
    // partition p after the input's. Accumulators hold the output partitions to come, each
    // tagged with the output partition it holds.
    int firstPartition = 0, accumulatorCount = 0;
    Buffer input, spectrum, accumulators, kernelSpectra[2];
    AlignedBuffer<std::int64_t, 64> accumulatorOwners;
    // The output frames to come, from readIndex on: each is read once and cleared.
    Buffer output;
    int outputLength = 0, readIndex = 0;
    int counter = 0;
    std::int64_t inputPartition = 0;
    int activeKernel = 0, kernelPartitions = 0;
    bool passThrough = true;
    // The load in progress: its taps, their count and the kernel partitions transformed.
    bool loading = false;
    const double* loadingTaps = nullptr;
    int loadingCount = 0, loadingPartitions = 0, loadedPartitions = 0;
    RealFft fft;
};

using MonoFftPartition = FftPartition<double>;
using StereoFftPartition = FftPartition<StereoFrame>;
