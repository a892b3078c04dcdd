#include "engine/dsp/FftKernelFilter.h"
#include "tests/support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A flat, zero-phase spectrum: the kernel is a unit impulse at tap N/2, where the window is 1.
template <typename Filter>
void loadFlatKernel (Filter& filter)
{
    const int n = filter.getFftSize();
    double* packed = filter.packedSpectrum();
    packed[0] = packed[1] = 1.0;
    for (int k = 1; k < n / 2; ++k)
    {
        packed[2 * k] = 1.0;
        packed[2 * k + 1] = 0.0;
    }
    filter.loadPackedSpectrum();
}

template <typename Filter>
std::vector<double> impulseResponse (Filter& filter, int frames)
{
    std::vector<double> out;
    for (int i = 0; i < frames; ++i)
    {
        const double x = i == 0 ? 1.0 : 0.0;
        if constexpr (std::is_same_v<Filter, StereoFftKernelFilter>)
            out.push_back (filter.process (StereoFrame { x, -x }).left);
        else
            out.push_back (filter.process (x));
    }
    return out;
}
} // namespace

// The delay the filter reports is where an impulse comes out, at every rate: with the kernel
// in one partition (short kernels) and cut into many (50 ms kernels above 44.1 kHz).
TEST (FftKernelFilter, AnImpulseComesOutAfterTheReportedLatency)
{
    for (const double fs : { 44100.0, 48000.0, 96000.0, 192000.0 })
        for (const double seconds : { 0.001, 0.05 })
        {
            MonoFftKernelFilter mono { seconds };
            StereoFftKernelFilter stereo { seconds };
            mono.prepare (fs);
            stereo.prepare (fs);
            loadFlatKernel (mono);
            loadFlatKernel (stereo);
            const int latency = mono.getLatency();
            EXPECT_EQ (latency, stereo.getLatency());
            EXPECT_EQ (latency, mono.getFftSize() + mono.getFftSize() / 2) << fs << " " << seconds;
            for (const auto& response : { impulseResponse (mono, latency + 300), impulseResponse (stereo, latency + 300) })
                for (int i = 0; i < latency + 300; ++i)
                    ASSERT_NEAR (response[static_cast<std::size_t> (i)], i == latency ? 1.0 : 0.0, 1e-9)
                        << fs << " Hz, " << seconds << " s, frame " << i;
        }
}

// Every transform size the filters use at every host rate the engine takes: a kernel loaded
// and the blocks after it allocate nothing (FFTW allocates while executing some layouts).
TEST (FftKernelFilter, LoadingAndFilteringAllocateNothingAtAnyRate)
{
    for (const double fs : { 8000.0, 11025.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0,
                             352800.0, 384000.0 })
        for (const double seconds : { 0.001, 0.05 })
        {
            MonoFftKernelFilter mono { seconds };
            StereoFftKernelFilter stereo { seconds };
            mono.prepare (fs);
            stereo.prepare (fs);
            testsupport::RealtimeGuard guard;
            loadFlatKernel (mono);
            loadFlatKernel (stereo);
            for (int i = 0; i < 2 * mono.getFftSize() + 100; ++i)
            {
                mono.process (1.0);
                stereo.process ({ 1.0, -1.0 });
            }
            const auto counts = guard.stop();
            EXPECT_TRUE (counts.isClean()) << fs << " Hz, " << seconds << " s: " << counts.allocations << " allocations";
        }
}
