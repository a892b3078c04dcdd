/*
 * Checks a real FFT that handles one signal or two interleaved ones, called lanes. Random signals
 * are transformed and compared with a slow long double DFT, then transformed back. Further tests
 * cover convolution by multiplying spectra, the separation of the two lanes, and the sizes that
 * setSize refuses. An FFT needs a successful setSize before its transforms are used, and the
 * backward transform is unscaled, so callers divide by n themselves.
 */
#include "engine/dsp/AlignedBuffer.h"
#include "engine/dsp/RealFft.h"
#include "tests/support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <random>
#include <vector>

namespace
{
using Buffer = AlignedBuffer<double, 64>;

// Sizes the engine transforms: the partitions' two partitions and the kernel designs' N.
const int engineSizes[] { 64, 96, 128, 192, 384, 512, 768, 2304, 2400, 4608, 4800, 9216, 9600, 18432, 19200 };

// Sample i of a lane sits at i * lanes + lane. The fixed seed makes each run use the same signal.
Buffer randomSignal (int n, int lanes, unsigned seed)
{
    std::mt19937 rng (seed);
    std::uniform_real_distribution<double> dist (-1.0, 1.0);
    Buffer b (static_cast<std::size_t> (n * lanes));
    for (std::size_t i = 0; i < b.size(); ++i)
        b[i] = dist (rng);
    return b;
}

// Naive DFT of one lane, with exact twiddle indices, in long double.
std::vector<std::complex<long double>> naiveDft (const Buffer& x, int n, int lanes, int lane)
{
    // Twiddles are tabulated for one turn and picked by index, so the angle never grows with j * k
    // and the reference keeps its precision.
    const long double step = -2.0L * 3.14159265358979323846264338327950288L / n;
    std::vector<std::complex<long double>> twiddle (static_cast<std::size_t> (n));
    for (int m = 0; m < n; ++m)
        twiddle[static_cast<std::size_t> (m)] = std::polar (1.0L, step * m);

    std::vector<std::complex<long double>> out (static_cast<std::size_t> (n / 2 + 1));
    for (int k = 0; k <= n / 2; ++k)
    {
        std::complex<long double> sum = 0;
        // m follows j * k modulo n by addition alone: with n = 64 and k = 3, j = 22 gives 66,
        // which wraps to 2.
        for (int j = 0, m = 0; j < n; ++j, m = (m + k) % n)
            sum += static_cast<long double> (x[static_cast<std::size_t> (j * lanes + lane)]) * twiddle[static_cast<std::size_t> (m)];
        out[static_cast<std::size_t> (k)] = sum;
    }
    return out;
}

// Bin k of one lane from the ordered layout.
std::complex<double> orderedBin (const Buffer& spectrum, int n, int lanes, int lane, int k)
{
    // For n = 64, slot 0 holds bin 0, slot 1 holds bin 32, and slots 2k and 2k + 1 hold the real
    // and imaginary parts of bin k. The first two bins of a real signal have no imaginary part,
    // which is what lets n reals hold all n / 2 + 1 bins.
    const auto at = [&] (int i) { return spectrum[static_cast<std::size_t> (i * lanes + lane)]; };
    if (k == 0)
        return at (0);
    if (k == n / 2)
        return at (1);
    return { at (2 * k), at (2 * k + 1) };
}
} // namespace

// The empty fixture only carries the transform size as the test parameter.
class RealFftSizes : public ::testing::TestWithParam<int>
{
};

TEST_P (RealFftSizes, MatchesNaiveDftAndRoundTripsInBothLaneForms)
{
    const int n = GetParam();
    for (const int lanes : { 1, 2 })
    {
        SCOPED_TRACE (lanes);
        RealFft fft;
        ASSERT_TRUE (fft.setSize (n, lanes));
        const auto x = randomSignal (n, lanes, static_cast<unsigned> (n + lanes));
        Buffer spectrum (x.size()), back (x.size());

        // Only the two transforms run under the guard; sizing the FFT and creating the buffers
        // come before it.
        testsupport::RealtimeGuard guard;
        fft.forward (x.data(), spectrum.data());
        fft.backward (spectrum.data(), back.data());
        // The guard is stopped before the checks, so that the test's own work is not counted.
        const auto counts = guard.stop();
        EXPECT_TRUE (counts.isClean()) << counts.allocations << " " << counts.deallocations << " " << counts.mutexLocks;

        for (int lane = 0; lane < lanes; ++lane)
        {
            const auto reference = naiveDft (x, n, lanes, lane);
            long double peak = 0, error = 0;
            for (int k = 0; k <= n / 2; ++k)
            {
                const auto r = reference[static_cast<std::size_t> (k)];
                const auto got = orderedBin (spectrum, n, lanes, lane, k);
                peak = std::max (peak, std::abs (r));
                error = std::max (error, std::abs (r - std::complex<long double> (got.real(), got.imag())));
            }
            // The largest error over all bins is judged against the largest bin, not bin by bin,
            // since a bin near zero would make a relative error meaningless.
            EXPECT_LT (static_cast<double> (error / peak), 1e-12) << "lane " << lane;
        }
        // Forward then backward returns n times the input, so the tolerance grows with n as well.
        for (std::size_t i = 0; i < x.size(); ++i)
            ASSERT_NEAR (back[i], n * x[i], 1e-11 * n) << i;
    }
}

// Names each instance by its size, such as n96, so that a failure shows which transform is at
// fault.
INSTANTIATE_TEST_SUITE_P (EngineSizes, RealFftSizes, ::testing::ValuesIn (engineSizes),
                          [] (const ::testing::TestParamInfo<int>& p) { return "n" + std::to_string (p.param); });

TEST (RealFft, ZconvolveIsCircularConvolution)
{
    const int n = 96;
    RealFft fft;
    ASSERT_TRUE (fft.setSize (n, 2));
    const auto a = randomSignal (n, 2, 1), b = randomSignal (n, 2, 2);
    Buffer sa (a.size()), sb (a.size()), acc (a.size()), result (a.size());
    fft.forward (a.data(), sa.data());
    fft.forward (b.data(), sb.data());
    // The product is added to what acc already holds, so it has to start from zero.
    for (std::size_t i = 0; i < acc.size(); ++i)
        acc[i] = 0.0;
    // Accumulating twice with half the scale each is the full product once.
    fft.zconvolveAccumulate (sa.data(), sb.data(), acc.data(), 0.5 / n);
    // The 1 / n in the scale cancels the factor n of the backward transform; the two halves then
    // add up to 1 / n.
    fft.zconvolveAccumulate (sa.data(), sb.data(), acc.data(), 0.5 / n);
    fft.backward (acc.data(), result.data());

    for (int lane = 0; lane < 2; ++lane)
        for (int i = 0; i < n; ++i)
        {
            double direct = 0.0;
            // Adding n before the modulo keeps the index from going negative: i = 0 and j = 1 read
            // b at 95, the circular wrap.
            for (int j = 0; j < n; ++j)
                direct += a[static_cast<std::size_t> (j * 2 + lane)] * b[static_cast<std::size_t> (((i - j + n) % n) * 2 + lane)];
            EXPECT_NEAR (result[static_cast<std::size_t> (i * 2 + lane)], direct, 1e-12) << lane << "," << i;
        }
}

TEST (RealFft, LanesAreIndependent)
{
    const int n = 64;
    RealFft stereo, mono;
    ASSERT_TRUE (stereo.setSize (n, 2));
    ASSERT_TRUE (mono.setSize (n, 1));
    auto x = randomSignal (n, 2, 5);
    Buffer left (n), spectrum (x.size()), monoSpectrum (n);
    // Copies the even slots, which are the left lane of the interleaved signal.
    for (int i = 0; i < n; ++i)
        left[static_cast<std::size_t> (i)] = x[static_cast<std::size_t> (2 * i)];

    stereo.forward (x.data(), spectrum.data());
    mono.forward (left.data(), monoSpectrum.data());
    // A small tolerance is allowed because the one-lane and two-lane forms need not round alike.
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR (spectrum[static_cast<std::size_t> (2 * i)], monoSpectrum[static_cast<std::size_t> (i)], 1e-13);

    // Changing the right lane leaves the left lane's spectrum exactly as it was.
    const Buffer before = [&] { Buffer b (spectrum.size()); std::copy (spectrum.data(), spectrum.data() + b.size(), b.data()); return b; }();
    // Replaces the right lane by an impulse on frame 3 while the left samples stay untouched.
    for (int i = 0; i < n; ++i)
        x[static_cast<std::size_t> (2 * i + 1)] = i == 3 ? 1.0 : 0.0;
    stereo.forward (x.data(), spectrum.data());
    for (int i = 0; i < n; ++i)
    {
        EXPECT_EQ (spectrum[static_cast<std::size_t> (2 * i)], before[static_cast<std::size_t> (2 * i)]);
        // Every right slot must change, which proves that the second transform really took in the
        // new right lane.
        EXPECT_NE (spectrum[static_cast<std::size_t> (2 * i + 1)], before[static_cast<std::size_t> (2 * i + 1)]);
    }
}

TEST (RealFft, RefusesSizesItCannotPackAndKeepsItsSetUp)
{
    RealFft fft;
    ASSERT_TRUE (fft.setSize (64, 2));
    // A size of 1, an odd size, a negative size and three lanes, each tried on an FFT that is
    // already set up for 64 and two lanes.
    for (const auto& [n, lanes] : { std::pair { 1, 1 }, std::pair { 63, 1 }, std::pair { -64, 1 }, std::pair { 64, 3 } })
    {
        EXPECT_FALSE (fft.setSize (n, lanes)) << n << " " << lanes;
        EXPECT_TRUE (fft.isValid());
        EXPECT_EQ (fft.getSize(), 64);
        EXPECT_EQ (fft.getLanes(), 2);
    }
    // Size 0 is accepted, unlike the refused ones, and replaces the set-up with an invalid one.
    EXPECT_TRUE (fft.setSize (0, 1));
    EXPECT_FALSE (fft.isValid());
    // Shows that an FFT emptied this way can be sized again, here with just two points.
    EXPECT_TRUE (fft.setSize (2, 1));
}
