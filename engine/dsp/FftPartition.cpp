/*
 * Convolves by overlap-add in the frequency domain. process gathers input frames and reads one
 * frame from the output ring; each completed partition is transformed, multiplied into the
 * accumulators, and the accumulator that is due is transformed back into the ring. A kernel load
 * fills the spectrum set that is not playing and swaps the sets at its end. Loading and processing
 * share the spectrum buffer as scratch, so their calls must not overlap.
 */
#include "engine/dsp/FftPartition.h"

#include <algorithm>
#include <cstring>

namespace
{
// A frame is handled as consecutive doubles, so StereoFrame must hold its two lanes side by side
// from left on.
double* lanesOf (double& e) { return &e; }
double* lanesOf (StereoFrame& e) { return &e.left; }

// Kernel taps one share of a spread load transforms, in whole partitions.
constexpr int tapsPerShare = 1024;
} // namespace

template <typename Element>
void FftPartition<Element>::setSize (int n, bool isCentred, int partition)
{
    // Built aside, so that running out of memory leaves the partition as it was.
    FftPartition fresh;
    fresh.blockSize = std::max (n, 0);
    fresh.centred = isCentred;
    if (fresh.blockSize > 0)
    {
        const int p = partition <= 0 || partition > fresh.blockSize ? fresh.blockSize : partition;
        const int delay = fresh.blockSize - p;
        const int lastPartition = (delay + fresh.blockSize - 1) / p;
        fresh.partitionSize = p;
        fresh.firstPartition = delay / p;
        fresh.accumulatorCount = lastPartition + 1;
        // The ring has to hold a whole inverse transform (2P) and the pass-through block at its
        // full delay. For N = 9600 and P = 512, centred, that is max (1024, 9088 + 4800 + 512) =
        // 14400 frames.
        fresh.outputLength = std::max (2 * p, delay + fresh.centring() + p);

        const auto doubles = fresh.spectrumDoubles();
        fresh.input.allocate (doubles);
        fresh.spectrum.allocate (doubles);
        fresh.accumulators.allocate (doubles * static_cast<std::size_t> (fresh.accumulatorCount));
        fresh.accumulatorOwners.allocate (static_cast<std::size_t> (fresh.accumulatorCount));
        // Partition numbers start at 0, so -1 marks an accumulator that holds nothing yet.
        std::fill_n (fresh.accumulatorOwners.data(), fresh.accumulatorCount, std::int64_t { -1 });
        for (auto& set : fresh.kernelSpectra)
            set.allocate (doubles * static_cast<std::size_t> (lastPartition - fresh.firstPartition + 1));
        fresh.output.allocate (static_cast<std::size_t> (fresh.outputLength * lanes));
        fresh.fft.setSize (2 * p, lanes);
    }
    *this = std::move (fresh);
}

template <typename Element>
void FftPartition<Element>::loadKernel (const double* taps, int count) noexcept
{
    beginKernel (taps, count);
    while (! continueKernel())
    {
    }
}

template <typename Element>
void FftPartition<Element>::beginKernel (const double* taps, int count) noexcept
{
    // With no block size there is nothing to load, and continueKernel returns true at once. A
    // count of 0 still loads: no partitions are multiplied, so new input gives silence, not
    // pass-through.
    loading = blockSize > 0;
    loadingTaps = taps;
    loadingCount = std::clamp (count, 0, blockSize);
    const int delay = blockSize - partitionSize;
    loadingPartitions = loadingCount > 0 ? (delay + loadingCount - 1) / partitionSize - firstPartition + 1 : 0;
    loadedPartitions = 0;
}

template <typename Element>
bool FftPartition<Element>::continueKernel() noexcept
{
    if (! loading)
        return true;
    // At P = 512 a share is 2 partitions, so the 20 partitions of a 9600-tap kernel take 10 calls.
    // Above P = 1024 the division gives 0, and the minimum of 1 keeps the load advancing.
    const int share = std::max (1, tapsPerShare / partitionSize);
    for (const int end = std::min (loadedPartitions + share, loadingPartitions); loadedPartitions < end; ++loadedPartitions)
        transformKernelPartition (loadedPartitions);
    if (loadedPartitions < loadingPartitions)
        return false;

    // Swapped only once every spectrum is ready. Products of earlier input are already in the
    // accumulators, so they ring out unchanged.
    activeKernel = 1 - activeKernel;
    kernelPartitions = loadingPartitions;
    passThrough = false;
    loading = false;
    return true;
}

// Kernel partition k holds the taps that reach the output partition firstPartition + k
// after the input's, zero-padded to the transform's size.
template <typename Element>
void FftPartition<Element>::transformKernelPartition (int k) noexcept
{
    double* padded = spectrum.data();
    std::fill (padded, padded + spectrumDoubles(), 0.0);
    // N - P need not be a multiple of P. For N = 9600 and P = 512, firstPartition is 17 and
    // partition 0 starts at tap -384: its first 384 places stay zero, and partition 1 starts at
    // tap 128.
    const int from = (firstPartition + k) * partitionSize - (blockSize - partitionSize);
    for (int j = std::max (0, -from); j < std::min (partitionSize, loadingCount - from); ++j)
        for (int l = 0; l < lanes; ++l)
            padded[j * lanes + l] = loadingTaps[from + j];
    fft.forward (padded, kernelSpectrum (1 - activeKernel, k));
}

template <typename Element>
Element FftPartition<Element>::process (Element e) noexcept
{
    if (blockSize == 0)
        return e;

    // Only the first P frames of input are written; the zero half behind them keeps the circular
    // convolution of size 2P from wrapping.
    std::memcpy (input.data() + static_cast<std::size_t> (counter * lanes), lanesOf (e), sizeof (Element));

    Element out {};
    double* o = lanesOf (out);
    double* due = output.data() + static_cast<std::size_t> (readIndex * lanes);
    for (int l = 0; l < lanes; ++l)
    {
        o[l] = due[l];
        due[l] = 0.0;
    }
    if (++readIndex == outputLength)
        readIndex = 0;

    // Runs after readIndex has moved on, so that offset 0 in the ring is the frame the next call
    // returns.
    if (++counter == partitionSize)
        processPartition();
    return out;
}

// The output frame read next is the first of the output partition after the input's.
template <typename Element>
void FftPartition<Element>::processPartition() noexcept
{
    // The first frame of the partition has already waited P calls, so N - P + centring more give
    // the latency N + centring.
    if (passThrough)
        addToOutput (input.data(), partitionSize, blockSize - partitionSize + centring());
    else
        accumulate();

    // Looked up after accumulate, because with P = N firstPartition is 0 and this very input
    // reaches the accumulator due now. An owner that differs means nothing was added for this
    // partition, and the transform is skipped.
    double* due = accumulator (inputPartition);
    if (accumulatorOwners[static_cast<std::size_t> (inputPartition % accumulatorCount)] == inputPartition)
    {
        fft.backward (due, spectrum.data());
        addToOutput (spectrum.data(), 2 * partitionSize, 0);
    }
    ++inputPartition;
    counter = 0;
}

template <typename Element>
void FftPartition<Element>::accumulate() noexcept
{
    fft.forward (input.data(), spectrum.data());
    // Undoes the gain of 2P that a forward and an inverse transform have together.
    const double scale = 1.0 / (2 * partitionSize);
    for (int k = 0; k < kernelPartitions; ++k)
    {
        const std::int64_t target = inputPartition + firstPartition + k;
        double* sum = accumulator (target);
        auto& owner = accumulatorOwners[static_cast<std::size_t> (target % accumulatorCount)];
        // The first product for a target clears what its slot held before. With 37 slots, targets
        // 0 and 37 share slot 0, but 37 is first reached from input partition 1, after 0 was
        // transformed back.
        if (owner != target)
        {
            std::fill (sum, sum + spectrumDoubles(), 0.0);
            owner = target;
        }
        fft.zconvolveAccumulate (kernelSpectrum (activeKernel, k), spectrum.data(), sum, scale);
    }
}

template <typename Element>
void FftPartition<Element>::addToOutput (const double* x, int frames, int ahead) noexcept
{
    // ahead + frames is at most outputLength in both uses, so a block wraps at most once and never
    // overlaps itself.
    int at = (readIndex + ahead) % outputLength;
    for (int i = 0; i < frames;)
    {
        const int run = std::min (frames - i, outputLength - at);
        double* to = output.data() + static_cast<std::size_t> (at * lanes);
        const double* from = x + static_cast<std::size_t> (i * lanes);
        for (int j = 0; j < run * lanes; ++j)
            to[j] += from[j];
        i += run;
        at = 0;
    }
}

template <typename Element>
double* FftPartition<Element>::accumulator (std::int64_t outputPartition) noexcept
{
    return accumulators.data() + static_cast<std::size_t> (outputPartition % accumulatorCount) * spectrumDoubles();
}

template <typename Element>
double* FftPartition<Element>::kernelSpectrum (int set, int k) noexcept
{
    return kernelSpectra[set].data() + static_cast<std::size_t> (k) * spectrumDoubles();
}

// The next partition's input is written whole before its transform (whose padding stays
// zero); moving the partition count past every accumulator's owner empties them all.
template <typename Element>
void FftPartition<Element>::clearState() noexcept
{
    counter = 0;
    output.clear();
    inputPartition += accumulatorCount;
}

template class FftPartition<double>;
template class FftPartition<StereoFrame>;
