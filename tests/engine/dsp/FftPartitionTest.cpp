#include "engine/dsp/FftPartition.h"
#include "tests/support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
template <typename Partition>
std::vector<double> impulseResponseLeft (Partition& partition, int frames)
{
    std::vector<double> out;
    for (int i = 0; i < frames; ++i)
    {
        if constexpr (std::is_same_v<Partition, StereoFftPartition>)
            out.push_back (partition.process (StereoFrame { i == 0 ? 1.0 : 0.0, 0.0 }).left);
        else
            out.push_back (partition.process (i == 0 ? 1.0 : 0.0));
    }
    return out;
}

int peakIndex (const std::vector<double>& v)
{
    return static_cast<int> (std::max_element (v.begin(), v.end()) - v.begin());
}
} // namespace

TEST (FftPartition, PassThroughDelays)
{
    struct Case { bool centred; int delay; };
    for (const Case c : { Case { true, 96 }, Case { false, 64 } })
    {
        MonoFftPartition mono;
        StereoFftPartition stereo;
        mono.setSize (64, c.centred);
        stereo.setSize (64, c.centred);
        EXPECT_EQ (mono.getLatency(), c.delay);
        for (const auto& response : { impulseResponseLeft (mono, 300), impulseResponseLeft (stereo, 300) })
            for (int i = 0; i < 300; ++i)
                EXPECT_EQ (response[static_cast<std::size_t> (i)], i == c.delay ? 1.0 : 0.0) << c.centred << " " << i;
    }
}

TEST (FftPartition, UnitImpulseKernelEqualsCentredPassThrough)
{
    const int n = 64;
    std::vector<double> kernel (n, 0.0);
    kernel[n / 2] = 1.0;

    StereoFftPartition convolving, passing;
    convolving.setSize (n, true);
    passing.setSize (n, true);
    convolving.loadKernel (kernel.data(), n);
    EXPECT_FALSE (convolving.isPassThrough());

    testsupport::RealtimeGuard guard;
    for (int i = 0; i < 1000; ++i)
    {
        const StereoFrame in { std::sin (0.05 * i), i % 7 == 0 ? 1.0 : -0.25 };
        const auto a = convolving.process (in);
        const auto b = passing.process (in);
        ASSERT_NEAR (a.left, b.left, 1e-14) << i;
        ASSERT_NEAR (a.right, b.right, 1e-14) << i;
    }
    EXPECT_TRUE (guard.stop().isClean());
}

TEST (FftPartition, ConvolvesWithTheLoadedKernelPerLane)
{
    const int n = 32;
    const std::vector<double> kernel { 0.5, -0.25, 0.125, 0.0, 1.0 };
    StereoFftPartition partition;
    partition.setSize (n, false);
    partition.loadKernel (kernel.data(), static_cast<int> (kernel.size()));

    std::vector<StereoFrame> input (200), output (200);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = { std::cos (0.3 * static_cast<double> (i)), i == 10 ? 2.0 : 0.0 };
    for (std::size_t i = 0; i < input.size(); ++i)
        output[i] = partition.process (input[i]);

    // Output = input convolved with the kernel, delayed by one block.
    for (std::size_t i = n; i < output.size(); ++i)
    {
        StereoFrame expected;
        for (std::size_t k = 0; k < kernel.size() && k <= i - n; ++k)
        {
            expected.left += kernel[k] * input[i - n - k].left;
            expected.right += kernel[k] * input[i - n - k].right;
        }
        EXPECT_NEAR (output[i].left, expected.left, 1e-13) << i;
        EXPECT_NEAR (output[i].right, expected.right, 1e-13) << i;
    }
}

TEST (FftPartition, ZeroSizeHasNothingAndPassesInput)
{
    MonoFftPartition partition;
    partition.setSize (16, true);
    const double half = 0.5;
    partition.loadKernel (&half, 1);
    partition.setSize (0, true);
    EXPECT_EQ (partition.getBlockSize(), 0);
    EXPECT_TRUE (partition.isPassThrough());
    const double tap = 1.0;
    partition.loadKernel (&tap, 1);
    EXPECT_TRUE (partition.isPassThrough());
    EXPECT_EQ (partition.process (0.5), 0.5);
}

TEST (FftPartition, ClearStateSilencesHistoryButKeepsKernel)
{
    MonoFftPartition partition;
    partition.setSize (16, false);
    const double kernel[] { 1.0, 1.0 };
    partition.loadKernel (kernel, 2);
    for (int i = 0; i < 40; ++i)
        partition.process (1.0);
    partition.clearState();
    const auto response = impulseResponseLeft (partition, 64);
    for (int i = 0; i < 64; ++i)
        EXPECT_NEAR (response[static_cast<std::size_t> (i)], i == 16 || i == 17 ? 1.0 : 0.0, 1e-15) << i;
    EXPECT_EQ (peakIndex (response), 16);
}

// A partition cleared after any amount of loud history, at any point of its block and
// after an odd or even number of blocks, plays what a fresh one with the same kernel plays.
TEST (FftPartition, AClearedPartitionPlaysAsAFreshOne)
{
    constexpr int n = 16;
    std::vector<double> kernel (n);
    for (int i = 0; i < n; ++i)
        kernel[static_cast<std::size_t> (i)] = std::sin (1.0 + i) / (1.0 + i);
    for (const int history : { 0, 5, 16, 21, 32, 47 })
    {
        StereoFftPartition cleared, fresh;
        for (auto* partition : { &cleared, &fresh })
        {
            partition->setSize (n, true);
            partition->loadKernel (kernel.data(), n);
        }
        for (int i = 0; i < history; ++i)
            cleared.process ({ 10.0 + i, -7.0 - i });
        cleared.clearState();
        for (int i = 0; i < 5 * n; ++i)
        {
            const StereoFrame x { std::cos (0.3 * i), std::sin (0.7 * i) };
            const auto a = cleared.process (x), b = fresh.process (x);
            ASSERT_EQ (a.left, b.left) << "history " << history << ", frame " << i;
            ASSERT_EQ (a.right, b.right) << "history " << history << ", frame " << i;
        }
    }
}
