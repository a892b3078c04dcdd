#include <benchmark/benchmark.h>

#include "Ratios.h"
#include "ThreadCpuTime.h"
#include "engine/dsp/AlignedBuffer.h"
#include "engine/dsp/FftPartition.h"
#include "engine/dsp/PolyphaseDownsampler.h"
#include "engine/dsp/PolyphaseUpsampler.h"
#include "engine/dsp/RealFft.h"
#include "engine/dsp/WindowedSinc.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace
{
// Sixteen independent scalar multiply-add chains, enough to hide the add latency: what one
// core sustains without SIMD.
__attribute__ ((optimize ("no-tree-vectorize"))) double scalarMultiplyAdds (long rounds)
{
    double a[16];
    for (int i = 0; i < 16; ++i)
        a[i] = i + 1.0;
    double m = 0.999999, c = 1e-7;
    benchmark::DoNotOptimize (m);
    benchmark::DoNotOptimize (c);
    for (long r = 0; r < rounds; ++r)
        for (double& v : a)
            v = v * m + c;
    double sum = 0.0;
    for (const double v : a)
        sum += v;
    return sum;
}

// The best of several runs, so that a cold start or a busy moment does not lower it.
double measuredScalarPeak()
{
    static const double peak = []
    {
        const long rounds = 5'000'000;
        double best = 0.0;
        for (int run = 0; run < 8; ++run)
        {
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize (scalarMultiplyAdds (rounds));
            const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
            best = std::max (best, 16.0 * rounds / seconds.count());
        }
        return best;
    }();
    return peak;
}

void reportMultiplyAdds (benchmark::State& state, double perIteration)
{
    const double total = perIteration * static_cast<double> (state.iterations());
    state.counters["MAC/s"] = benchmark::Counter (total, benchmark::Counter::kIsRate);
    // A rate counter divides by the time, so this prints the fraction of the scalar peak.
    state.counters["xScalarPeak"] = benchmark::Counter (total / measuredScalarPeak(), benchmark::Counter::kIsRate);
}

void BM_ScalarPeak (benchmark::State& state)
{
    const long rounds = 1000;
    for (auto _ : state)
        benchmark::DoNotOptimize (scalarMultiplyAdds (rounds));
    reportMultiplyAdds (state, 16.0 * rounds);
}
BENCHMARK (BM_ScalarPeak);

// One block of FFT convolution: forward transform, spectral multiply-accumulate, backward.
// Multiply-adds counted as 2.5 n log2 n per real transform pair member and 4 per bin.
void BM_FftConvolutionBlock (benchmark::State& state)
{
    const int n = static_cast<int> (state.range (0));
    const int lanes = static_cast<int> (state.range (1));
    RealFft fft;
    fft.setSize (n, lanes);
    const auto count = static_cast<std::size_t> (n * lanes);
    AlignedBuffer<double, 64> input (count), kernel (count), spectrum (count), accumulator (count), output (count);
    for (std::size_t i = 0; i < count; ++i)
        input[i] = kernel[i] = 1.0 / static_cast<double> (i + 1);

    for (auto _ : state)
    {
        fft.forward (input.data(), spectrum.data());
        accumulator.clear();
        fft.zconvolveAccumulate (kernel.data(), spectrum.data(), accumulator.data(), 1.0 / n);
        fft.backward (accumulator.data(), output.data());
        benchmark::DoNotOptimize (output.data());
    }
    const double transform = 2.5 * n * std::log2 (static_cast<double> (n));
    reportMultiplyAdds (state, lanes * (2.0 * transform + 2.0 * n));
}
BENCHMARK (BM_FftConvolutionBlock)->Args ({ 4608, 1 })->Args ({ 128, 2 });

// 64-frame blocks through a mono FFT partition for a kernel of n taps (argument 0) in
// partitions of p frames (argument 1; p = n transforms the whole kernel at once): n = 9600
// is the elliptical kernel at 192 kHz, 2400 at 48 kHz. Counters: the mean block's and the
// costliest block's thread CPU time in microseconds (a 64-frame block lasts 333 us at
// 192 kHz).
void BM_FftPartitionBlocks (benchmark::State& state)
{
    const int n = static_cast<int> (state.range (0));
    MonoFftPartition partition;
    partition.setSize (n, true, static_cast<int> (state.range (1)));
    std::vector<double> kernel (static_cast<std::size_t> (n)), input (4096);
    for (int i = 0; i < n; ++i)
        kernel[static_cast<std::size_t> (i)] = std::sin (0.1 * i) / (1.0 + i);
    for (std::size_t i = 0; i < input.size(); ++i)
        input[i] = std::sin (0.01 * static_cast<double> (i));
    partition.loadKernel (kernel.data(), n);

    double worst = 0.0, total = 0.0;
    std::size_t at = 0;
    for (auto _ : state)
    {
        const double start = bench::threadCpuSeconds();
        double sum = 0.0;
        for (int i = 0; i < 64; ++i, at = (at + 1) % input.size())
            sum += partition.process (input[at]);
        const double took = bench::threadCpuSeconds() - start;
        benchmark::DoNotOptimize (sum);
        worst = std::max (worst, took);
        total += took;
    }
    state.counters["mean_block_us"] = 1e6 * total / static_cast<double> (state.iterations());
    state.counters["worst_block_us"] = 1e6 * worst;
}
BENCHMARK (BM_FftPartitionBlocks)
    ->Args ({ 9600, 9600 })
    ->Args ({ 9600, 512 })
    ->Args ({ 9600, 256 })
    ->Args ({ 9600, 64 })
    ->Args ({ 2400, 512 })
    ->Iterations (30000);
GRAVORA_RATIO ("FFT partition at 192 kHz, mean block: 512-frame partitions / whole kernel",
               "BM_FftPartitionBlocks/9600/512/iterations:30000", "BM_FftPartitionBlocks/9600/9600/iterations:30000");

struct Stage
{
    std::uint32_t factor, length;
};

const Stage stages[] { { 2, 173 }, { 4, 345 }, { 2, 51 }, { 8, 689 }, { 4, 101 }, { 2, 23 } };

// One second at 48 kHz through a stage: up to factor times the rate, and back down.
void BM_OversamplingStageSecond (benchmark::State& state)
{
    const auto& stage = stages[state.range (0)];
    const auto kernel = makeWindowedSinc (static_cast<int> (stage.length), 2, 2.0 * stage.factor);
    PolyphaseUpsampler up (kernel.data(), stage.length, stage.factor, stage.factor);
    PolyphaseDownsampler down (kernel.data(), stage.length, stage.factor);

    const int block = 32, second = 48000;
    std::vector<StereoFrame> in (block, StereoFrame { 0.25, -0.5 }), wide (block * stage.factor), out (block);
    for (auto _ : state)
    {
        for (int done = 0; done < second; done += block)
        {
            up.process (in.data(), wide.data(), block);
            down.process (wide.data(), out.data(), block);
        }
        benchmark::DoNotOptimize (out.data());
    }

    double upTaps = 0.0;
    for (std::size_t k = up.isPureDelay() ? 1 : 0; k < up.getBranches().size(); ++k)
        upTaps += up.getBranches()[k].getTaps();
    reportMultiplyAdds (state, 2.0 * second * (upTaps + down.getTaps()));
    state.SetLabel (std::to_string (stage.factor) + "x " + std::to_string (stage.length) + " taps");
}
BENCHMARK (BM_OversamplingStageSecond)->DenseRange (0, 5)->Unit (benchmark::kMillisecond);
} // namespace

GRAVORA_RATIO ("8x stage second / 2x 173-tap stage second", "BM_OversamplingStageSecond/3", "BM_OversamplingStageSecond/0");
