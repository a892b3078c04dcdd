/*
 * Checks the designs of three preprocessing filters against closed-form coefficients, measured
 * responses and impulse responses. Corners are given to a design as a fraction of the sample rate,
 * while the analog sections it also fills are in real angular frequency and so depend on the rate
 * passed to prepare, which comes first. The elliptical filter runs a recursive cascade and then a
 * kernel that evens out the cascade's phase; the velocity filter is tested through its kernel
 * alone. A design can be made in one call or, for the elliptical filter, requested and continued
 * in shares.
 */
#include "engine/EllipticalHighPass.h"
#include "engine/ExcursionHighPass.h"
#include "engine/VelocityLowPass.h"

#include "tests/engine/dsp/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using filtertest::analogResponse;
using filtertest::decibels;
using filtertest::digitalResponse;

namespace
{
constexpr double fs = 44100.0;

// Compares in the order n2, n1, n0, d2, d1, d0, the powers of s from high to low, numerator first.
// The tolerance is absolute up to a magnitude of 1 and relative above it. The list should hold all
// six values, since a shorter one leaves the rest unchecked.
void expectSection (const AnalogSection& s, std::initializer_list<double> expected)
{
    const double actual[] { s.n2, s.n1, s.n0, s.d2, s.d1, s.d0 };
    int i = 0;
    for (const double e : expected)
    {
        EXPECT_NEAR (actual[i], e, 1e-12 * std::max (1.0, std::abs (e))) << "coefficient " << i;
        ++i;
    }
}

// Group delay is the negative slope of phase over angular frequency, taken here as a central
// difference. The two points lie 2 * step cycles per sample apart, hence the divisor of 2 pi times
// 2 * step, and the result is in samples.
double groupDelaySamples (const BiquadCascade& cascade, int bin, int n)
{
    const double f = static_cast<double> (bin) / n, step = 1e-7;
    return (std::arg (digitalResponse (cascade, f - step)) - std::arg (digitalResponse (cascade, f + step)))
           / (2.0 * M_PI * 2.0 * step);
}
} // namespace

TEST (ExcursionHighPass, FourthOrderAtThirtyHertz)
{
    ExcursionHighPass hp;
    hp.prepare (fs, 2205);
    ASSERT_TRUE (hp.design (30.0 / fs, 2));
    EXPECT_EQ (hp.cascade.getNumSections(), 2);
    EXPECT_NEAR (decibels (digitalResponse (hp.cascade, 30.0 / fs)), -3.0103, 0.005);
    // The analog response takes radians per second and the digital one cycles per sample. Both
    // must be at half power, -3.0103 dB, at the corner. The first stopband frequency below, 8.7
    // Hz, lies just under 30 / 3.41847 = 8.78 Hz.
    EXPECT_NEAR (decibels (analogResponse (hp.analog, 2.0 * M_PI * 30.0)), -3.0103, 0.005);
    // The prototype's stopband starts 3.41847 times below the corner.
    for (const double f : { 8.7, 6.0, 3.0, 1.0 })
        EXPECT_LT (decibels (digitalResponse (hp.cascade, f / fs)), -59.99) << f;
    EXPECT_GT (decibels (digitalResponse (hp.cascade, 1000.0 / fs)), -0.01);
}

TEST (ExcursionHighPass, SlopesAndRedesignKeepingState)
{
    ExcursionHighPass hp;
    hp.prepare (fs, 2205);
    const double omega = 2.0 * M_PI * 50.0;
    ASSERT_TRUE (hp.design (50.0 / fs, 0));
    ASSERT_EQ (hp.analog.size(), 1u);
    // Slope 0 is a single second-order section. Coefficients are scaled so that d0 is 1, which
    // puts 1 / omega on each power of s.
    expectSection (hp.analog[0], { 1.0 / (omega * omega), 0.0, 0.0, 1.0 / (omega * omega), 1.3679890560875514 / omega, 1.0 });

    StereoFrame frame { 0.3, -0.2 };
    hp.cascade.process (frame);
    const auto state = hp.cascade.sections[0].left;
    // Going from slope 0 to slope 1 turns section 0 into a first-order one and adds a second-order
    // one after it. The filter state must survive this, so that a change of slope during audio
    // does not restart the filter from zero.
    ASSERT_TRUE (hp.design (50.0 / fs, 1));
    ASSERT_EQ (hp.cascade.getNumSections(), 2);
    EXPECT_EQ (hp.cascade.sections[0].left.x1, state.x1); // the first section kept its state
    expectSection (hp.analog[0], { 0.0, 1.0 / omega, 0.0, 0.0, 1.0 / omega, 1.0 });
    expectSection (hp.analog[1], { 1.0 / (omega * omega), 0.0, 0.0, 1.0 / (omega * omega), 0.9794319294809012 / omega, 1.0 });
    // 18 dB/Oct: third order far below the corner.
    const double drop = decibels (digitalResponse (hp.cascade, 5.0 / fs)) - decibels (digitalResponse (hp.cascade, 2.5 / fs));
    // Over one octave, third order falls by 60 * log10 (2) = 18.06 dB.
    EXPECT_NEAR (drop, 18.06, 0.1);

    for (const double bad : { 0.0, -0.1, std::nan (""), std::numeric_limits<double>::infinity() })
        EXPECT_FALSE (hp.design (bad, 2));
    EXPECT_EQ (hp.cascade.getNumSections(), 2);
}

TEST (EllipticalHighPass, SixDecibelSlopeIsOneFirstOrderSection)
{
    EllipticalHighPass ee;
    ee.prepare (fs, 2205);
    ASSERT_TRUE (ee.design (100.0 / fs, 1));
    const double omega = 2.0 * M_PI * 100.0;
    ASSERT_EQ (ee.analog.size(), 1u);
    ASSERT_EQ (ee.cascade.getNumSections(), 1);
    expectSection (ee.analog[0], { 0.0, 1.0 / omega, 0.0, 0.0, 1.0 / omega, 1.0 });
    // This is the bilinear transform with the corner prewarped: k is about 140.4 at 100 Hz, giving
    // b0 of about 0.993 and a1 of about 0.986. The positive a1 means that the recursion adds the
    // fed-back output instead of subtracting it.
    const double k = 1.0 / std::tan (M_PI * 100.0 / fs);
    const auto& c = ee.cascade.sections[0].coefficients;
    EXPECT_DOUBLE_EQ (c.b0, k / (k + 1.0));
    EXPECT_DOUBLE_EQ (c.b1, -k / (k + 1.0));
    EXPECT_DOUBLE_EQ (c.a1, (k - 1.0) / (k + 1.0));
    EXPECT_EQ (c.b2, 0.0);
    EXPECT_EQ (c.a2, 0.0);
}

TEST (EllipticalHighPass, PhaseIsFollowedDownToTheDelayLimitOrBinFive)
{
    EllipticalHighPass ee;
    ee.prepare (fs, 2205);
    const int n = ee.fir.getFftSize();
    ASSERT_EQ (n, 2304);
    // The delay of a high-pass grows towards low frequencies, so the search goes down from above
    // and ends at 144 samples, a sixteenth of the FFT size, or at bin 5, about 96 Hz. The 300 Hz
    // first-order case can't reach the limit at any frequency: its delay peaks at 44100 / (2 pi *
    // 300), about 23 samples.
    const struct
    {
        double corner;
        int slope;
        bool reachesLimit;
    } cases[] { { 100.0, 3, true }, { 120.0, 3, true }, { 40.0, 3, false }, { 300.0, 1, false } };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (ee.design (c.corner / fs, c.slope));
        const int stop = ee.getPhaseStopBin();
        if (c.reachesLimit)
        {
            ASSERT_GT (stop, 5) << c.corner;
            // The stop bin is the first to reach the limit, so the bin above it must still lie
            // below. The 0.01 absorbs the error of the numeric derivative.
            EXPECT_GE (groupDelaySamples (ee.cascade, stop, n), 144.0 - 0.01) << c.corner;
            EXPECT_LT (groupDelaySamples (ee.cascade, stop + 1, n), 144.0 + 0.01) << c.corner;
        }
        else
        {
            EXPECT_EQ (stop, 5) << c.corner;
        }
    }
}

TEST (EllipticalHighPass, SineAboveTheCornerIsDelayedByHalfTheKernel)
{
    EllipticalHighPass ee;
    ee.prepare (fs, 2205);
    for (const int slope : { 1, 2, 3 })
    {
        ee.clearState();
        ASSERT_TRUE (ee.design (80.0 / fs, slope));
        const int n = ee.fir.getFftSize();
        const double f = 3000.0 / fs;
        const int total = 6 * n;
        double worst = 0.0;
        for (int t = 0; t < total; ++t)
        {
            // The cascade alone would shift the sine by a phase that depends on frequency. After
            // the kernel only a fixed delay of 2304 + 1152 = 3456 samples may remain, and the
            // error is measured once the start-up has passed.
            const double y = ee.fir.process (ee.cascade.process (std::sin (2.0 * M_PI * f * t)));
            // The partition adds a block of N to the kernel's own delay of N/2.
            if (t >= 4 * n)
                worst = std::max (worst, std::abs (y - std::sin (2.0 * M_PI * f * (t - n - n / 2))));
        }
        EXPECT_LT (worst, 2e-3) << "slope " << slope;
    }
}

TEST (EllipticalHighPass, TheSameCornerIsDesignedAfreshAtANewRate)
{
    EllipticalHighPass ee, fresh;
    ee.prepare (fs, 2205);
    ASSERT_TRUE (ee.design (80.0 / fs, 3));
    // The normalised corner stays 80 / fs across both designs, but at the doubled rate it means
    // 160 Hz. A design skipped because its arguments look unchanged would keep the analog sections
    // of the old rate.
    ee.prepare (2.0 * fs, 2205);
    fresh.prepare (2.0 * fs, 2205);
    ASSERT_TRUE (ee.design (80.0 / fs, 3));
    ASSERT_TRUE (fresh.design (80.0 / fs, 3));
    ASSERT_EQ (ee.analog.size(), fresh.analog.size());
    for (std::size_t i = 0; i < ee.analog.size(); ++i)
    {
        const auto& f = fresh.analog[i];
        expectSection (ee.analog[i], { f.n2, f.n1, f.n0, f.d2, f.d1, f.d0 });
    }
    for (int t = 0; t < 3 * ee.fir.getFftSize(); ++t)
    {
        // The impulse goes straight into the kernel, without the cascade, so the two kernels are
        // compared tap by tap and must match exactly.
        const double x = t == 0 ? 1.0 : 0.0;
        ASSERT_EQ (ee.fir.process (x), fresh.fir.process (x)) << t;
    }
}

// A design asked for while audio runs is made in shares, one per call, and ends in the
// kernel a design in place makes: the same impulse response, sample for sample.
TEST (EllipticalHighPass, ADesignInSharesMakesTheKernelOfADesignInPlace)
{
    // The least number of shares rises with the rate, from 3 at 44.1 kHz to 7 at 192 kHz. It is a
    // lower bound, so that a design which did all its work in one call would fail.
    const struct
    {
        double rate, corner;
        int slope, fewestShares;
    } cases[] { { 44100.0, 150.0, 3, 3 }, { 96000.0, 40.0, 2, 5 }, { 192000.0, 300.0, 1, 7 }, { 192000.0, 120.0, 3, 7 } };
    for (const auto& c : cases)
    {
        EllipticalHighPass inShares, inPlace;
        inShares.prepare (c.rate, 2205);
        inPlace.prepare (c.rate, 2205);
        // A different design is in place before the request, so a request that changed nothing
        // would show up in the comparison.
        ASSERT_TRUE (inShares.design (60.0 / c.rate, 1));
        ASSERT_TRUE (inShares.requestDesign (c.corner / c.rate, c.slope));
        ASSERT_TRUE (inPlace.design (c.corner / c.rate, c.slope));
        int shares = 0;
        for (; inShares.isDesigning(); ++shares)
            inShares.continueDesign();
        EXPECT_GE (shares, c.fewestShares) << c.rate;
        EXPECT_EQ (inShares.getPhaseStopBin(), inPlace.getPhaseStopBin()) << c.rate;

        inShares.clearState();
        for (int t = 0; t < 3 * inPlace.fir.getFftSize(); ++t)
        {
            const double x = t == 0 ? 1.0 : 0.0;
            ASSERT_EQ (inShares.fir.process (inShares.cascade.process (x)), inPlace.fir.process (inPlace.cascade.process (x)))
                << c.rate << " Hz, sample " << t;
        }
    }
}

TEST (VelocityLowPass, KernelIsSymmetricWithUnityAtZeroHertz)
{
    VelocityLowPass lp;
    lp.prepare (fs, 2205);
    const int n = lp.fir.getFftSize();
    ASSERT_EQ (n, 64);
    for (const int slope : { 0, 1, 2 })
    {
        lp.clearState();
        ASSERT_TRUE (lp.design (9000.0 / fs, slope));
        std::vector<double> h;
        // Left and right get opposite impulses, and only the left output is kept. Three blocks are
        // enough to hold the delayed kernel in full.
        for (int t = 0; t < 3 * n; ++t)
            h.push_back (lp.fir.process (StereoFrame { t == 0 ? 1.0 : 0.0, t == 0 ? -1.0 : 0.0 }).left);
        // The kernel sits one block late and is centred on tap N/2.
        const std::size_t centre = static_cast<std::size_t> (n + n / 2);
        double sum = 0.0;
        for (std::size_t j = 1; j < static_cast<std::size_t> (n / 2); ++j)
            EXPECT_NEAR (h[centre + j], h[centre - j], 1e-12) << "slope " << slope << " tap " << j;
        for (const double v : h)
            sum += v;
        // The sum of an impulse response is its gain at 0 Hz. The kernel has finite length, so 2
        // percent is allowed.
        EXPECT_NEAR (sum, 1.0, 0.02) << "slope " << slope;
        EXPECT_EQ (*std::max_element (h.begin(), h.end()), h[centre]);
    }
}

TEST (VelocityLowPass, AnalogImagesPerSlope)
{
    VelocityLowPass lp;
    lp.prepare (fs, 2205);
    const double w = 2.0 * M_PI * 5000.0;
    ASSERT_TRUE (lp.design (5000.0 / fs, 2));
    ASSERT_EQ (lp.analog.size(), 2u);
    // Slope 2 is the third-order Butterworth low-pass, split into a first-order section and a
    // second-order one whose middle term is 1 / w. Slope 1 is the second-order one, with the
    // square root of 2 in its place.
    expectSection (lp.analog[0], { 0.0, 0.0, 1.0, 0.0, 1.0 / w, 1.0 });
    expectSection (lp.analog[1], { 0.0, 0.0, 1.0, 1.0 / (w * w), 1.0 / w, 1.0 });
    ASSERT_TRUE (lp.design (5000.0 / fs, 1));
    ASSERT_EQ (lp.analog.size(), 1u);
    expectSection (lp.analog[0], { 0.0, 0.0, 1.0, 1.0 / (w * w), std::sqrt (2.0) / w, 1.0 });
    EXPECT_NEAR (decibels (analogResponse (lp.analog, w)), -3.0103, 1e-3);
    EXPECT_FALSE (lp.design (std::nan (""), 1));
}

TEST (EllipticalHighPass, CornerAboveHalfTheRateSilencesTheSideWithoutRinging)
{
    EllipticalHighPass ee;
    ee.prepare (fs, 2205);
    ASSERT_TRUE (ee.design (100.0 / fs, 1));
    for (int i = 0; i < 100; ++i)
        ee.cascade.process (1.0); // leaves state behind
    // 0.6 of the rate is 26460 Hz, beyond the 22050 Hz a digital filter can represent. The usual
    // formula would give k of about -0.325 and a feedback of about -1.96, and the state left by
    // the loop above would grow at every sample. The output must instead reach exactly zero within
    // ten samples.
    ASSERT_TRUE (ee.design (0.6, 1));
    const double omega = 2.0 * M_PI * 0.6 * fs;
    expectSection (ee.analog[0], { 0.0, 1.0 / omega, 0.0, 0.0, 1.0 / omega, 1.0 }); // the true corner
    double last = 1.0;
    for (int i = 0; i < 10; ++i)
        last = ee.cascade.process (0.0);
    EXPECT_EQ (last, 0.0);
}
