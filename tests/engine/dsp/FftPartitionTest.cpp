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

std::vector<double> kernelOf (int taps, double seed)
{
    std::vector<double> kernel (static_cast<std::size_t> (taps));
    for (int i = 0; i < taps; ++i)
        kernel[static_cast<std::size_t> (i)] = std::sin (seed + 1.7 * i) / (1.0 + 0.05 * i);
    return kernel;
}

// A kernel load at frame `at` (before that frame is processed): in one call, or begun there
// and continued by a share after each frame.
struct Load
{
    int at;
    int taps;
    bool spread;
};

// A partition for kernels of up to n taps in partitions of p frames, not centred, fed
// `frames` frames; its state is cleared before frame clearAt (-1: never).
struct ConvolutionCase
{
    const char* name;
    int n, p, frames;
    std::vector<Load> loads;
    int clearAt;
};

// Where a kernel took over: the first input frame it applies to.
struct Switch
{
    int from;
    const std::vector<double>* kernel;
};

// The partition's output for the case, and where each kernel took over (pass-through, a
// unit kernel, from frame 0). Each frame's two lanes: a stereo partition's, or two mono ones.
template <typename Partition>
std::vector<StereoFrame> runCase (const ConvolutionCase& c, const std::vector<StereoFrame>& x,
                                  const std::vector<std::vector<double>>& kernels, std::vector<Switch>& switches)
{
    static const std::vector<double> unit { 1.0 };
    switches = { { 0, &unit } };
    Partition lanes[2];
    for (auto& partition : lanes)
        partition.setSize (c.n, false, c.p);
    const int laneCount = std::is_same_v<Partition, StereoFftPartition> ? 1 : 2;
    const int p = lanes[0].getPartitionSize();

    std::vector<StereoFrame> y;
    int partitionStart = 0;
    const std::vector<double>* loading = nullptr;
    for (int t = 0; t < c.frames; ++t)
    {
        if (t == c.clearAt)
        {
            for (auto& partition : lanes)
                partition.clearState();
            partitionStart = t;
            switches.push_back ({ t, switches.back().kernel });
        }
        // The kernel applies from the partition being filled when its load completes.
        const int filling = partitionStart + (t - partitionStart) / p * p;
        for (std::size_t i = 0; i < c.loads.size(); ++i)
        {
            if (c.loads[i].at != t)
                continue;
            const auto& kernel = kernels[i];
            for (int l = 0; l < laneCount; ++l)
            {
                if (c.loads[i].spread)
                    lanes[l].beginKernel (kernel.data(), static_cast<int> (kernel.size()));
                else
                    lanes[l].loadKernel (kernel.data(), static_cast<int> (kernel.size()));
            }
            if (c.loads[i].spread)
                loading = &kernel;
            else
                switches.push_back ({ filling, &kernel });
        }

        if constexpr (std::is_same_v<Partition, StereoFftPartition>)
            y.push_back (lanes[0].process (x[static_cast<std::size_t> (t)]));
        else
            y.push_back ({ lanes[0].process (x[static_cast<std::size_t> (t)].left),
                           lanes[1].process (x[static_cast<std::size_t> (t)].right) });

        if (loading != nullptr)
        {
            bool done = true;
            for (int l = 0; l < laneCount; ++l)
                done = lanes[l].continueKernel() && done;
            if (done)
            {
                switches.push_back ({ partitionStart + (t + 1 - partitionStart) / p * p, loading });
                loading = nullptr;
            }
        }
    }
    return y;
}

// What the partition must play: each input frame taken with the kernel that applied to it,
// n frames later; what frames before a clear would play after it is gone.
std::vector<StereoFrame> directConvolution (const std::vector<StereoFrame>& x, int n, int clearAt,
                                            const std::vector<Switch>& switches)
{
    std::vector<StereoFrame> y (x.size());
    for (int s = 0; s < static_cast<int> (x.size()); ++s)
    {
        const std::vector<double>* kernel = nullptr;
        for (const auto& sw : switches)
            if (sw.from <= s)
                kernel = sw.kernel;
        const auto end = s < clearAt ? static_cast<std::size_t> (clearAt) : y.size();
        for (std::size_t k = 0; k < kernel->size(); ++k)
        {
            const auto t = static_cast<std::size_t> (s + n) + k;
            if (t >= end)
                break;
            y[t].left += (*kernel)[k] * x[static_cast<std::size_t> (s)].left;
            y[t].right += (*kernel)[k] * x[static_cast<std::size_t> (s)].right;
        }
    }
    return y;
}
} // namespace

// The delay holds whatever the partitions, N a multiple of them or not.
TEST (FftPartition, PassThroughDelays)
{
    struct Case { bool centred; int partition; int delay; };
    for (const Case c : { Case { true, 64, 96 }, Case { false, 64, 64 }, Case { true, 16, 96 }, Case { false, 16, 64 },
                          Case { true, 40, 96 }, Case { false, 40, 64 } })
    {
        MonoFftPartition mono;
        StereoFftPartition stereo;
        mono.setSize (64, c.centred, c.partition);
        stereo.setSize (64, c.centred, c.partition);
        EXPECT_EQ (mono.getLatency(), c.delay);
        for (const auto& response : { impulseResponseLeft (mono, 300), impulseResponseLeft (stereo, 300) })
            for (int i = 0; i < 300; ++i)
                EXPECT_EQ (response[static_cast<std::size_t> (i)], i == c.delay ? 1.0 : 0.0)
                    << c.centred << " " << c.partition << " " << i;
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

// Against a direct convolution, for mono and stereo partitions: whole and partitioned
// kernels, a block that is no multiple of the partition, kernels shorter than a partition or
// than the block, kernels changed mid-stream at once and in shares, and a clear.
TEST (FftPartition, PlaysTheDirectConvolutionOfEachInputWithItsKernel)
{
    const ConvolutionCase cases[] {
        { "whole block", 64, 64, 400, { { 0, 64, false } }, -1 },
        { "partitioned", 64, 16, 400, { { 0, 64, false } }, -1 },
        { "block no multiple of the partition", 96, 40, 600, { { 0, 96, false } }, -1 },
        { "partition above the block", 48, 80, 300, { { 0, 48, false } }, -1 },
        { "kernel shorter than a partition", 100, 32, 500, { { 0, 7, false } }, -1 },
        { "kernel shorter than the block", 256, 64, 1200, { { 0, 130, false } }, -1 },
        { "more taps than the block", 40, 16, 300, { { 0, 70, false } }, -1 },
        { "kernel changed mid-partition", 96, 32, 800, { { 0, 96, false }, { 211, 90, false } }, -1 },
        { "pass-through to a kernel", 64, 16, 500, { { 150, 64, false } }, -1 },
        { "kernel loaded in shares", 2304, 256, 9000, { { 0, 2304, false }, { 3001, 2304, true } }, -1 },
        { "load restarted before it ends", 2304, 64, 9000, { { 0, 2304, false }, { 2000, 2304, true }, { 2001, 1000, true } }, -1 },
        { "cleared mid-partition", 96, 40, 800, { { 0, 96, false } }, 333 },
        { "cleared while loading in shares", 2304, 256, 9000, { { 0, 2304, false }, { 3000, 2304, true } }, 3003 },
    };

    for (const auto& c : cases)
    {
        std::vector<StereoFrame> x (static_cast<std::size_t> (c.frames));
        for (std::size_t t = 0; t < x.size(); ++t)
            x[t] = { std::sin (0.31 * static_cast<double> (t)) + (t % 17 == 0 ? 1.0 : 0.0), std::cos (0.013 * static_cast<double> (t * t % 1000)) };
        std::vector<std::vector<double>> kernels;
        for (std::size_t i = 0; i < c.loads.size(); ++i)
            kernels.push_back (kernelOf (c.loads[i].taps, static_cast<double> (i)));
        for (const bool stereo : { false, true })
        {
            std::vector<Switch> switches;
            const auto y = stereo ? runCase<StereoFftPartition> (c, x, kernels, switches)
                                  : runCase<MonoFftPartition> (c, x, kernels, switches);
            // A kernel of more than n taps plays its first n.
            for (auto& kernel : kernels)
                kernel.resize (std::min (kernel.size(), static_cast<std::size_t> (c.n)));
            const auto expected = directConvolution (x, c.n, c.clearAt, switches);

            double peak = 0.0, error = 0.0;
            for (std::size_t t = 0; t < y.size(); ++t)
            {
                peak = std::max ({ peak, std::abs (expected[t].left), std::abs (expected[t].right) });
                error = std::max ({ error, std::abs (y[t].left - expected[t].left), std::abs (y[t].right - expected[t].right) });
            }
            EXPECT_GT (peak, 0.5) << c.name;
            EXPECT_LE (error, 1e-6 * peak) << c.name << (stereo ? ", stereo" : ", mono");
        }
    }
}
