/*
 * Checks the frequency-response side of the biquads against values known in closed form, and the
 * processing side by running the stereo cascade against the mono one. Responses are evaluated on a
 * grid that stores z^-1 and the angular frequency of each point, so one grid serves several
 * sections.
 */
#include "engine/dsp/BiquadCascade.h"
#include "engine/dsp/StereoBiquadCascade.h"
#include "tests/support/RealtimeGuard.h"

#include <gtest/gtest.h>

namespace
{
ResponseGrid gridOf (std::vector<double> freqs, double fs)
{
    ResponseGrid grid;
    grid.setFrequencies (freqs.data(), static_cast<int> (freqs.size()), fs);
    return grid;
}

BiquadCoefficients someLowPass() { return { 0.1, 0.2, 0.1, 1.0, 0.9, -0.3 }; }
} // namespace

TEST (ResponseGrid, ClampsZToNyquistButKeepsOmega)
{
    const auto grid = gridOf ({ 0.0, 12000.0, 30000.0 }, 48000.0);
    ASSERT_EQ (grid.size(), 3u);
    // 12 kHz is a quarter of the sample rate, so z^-1 = exp (-j pi / 2) = -j. 30 kHz lies above
    // Nyquist and is held at z^-1 = -1, while its omega stays unclamped.
    EXPECT_NEAR (std::abs (grid.zInverse[1] - std::complex<double> (0.0, -1.0)), 0.0, 1e-15);
    EXPECT_NEAR (std::abs (grid.zInverse[2] - std::complex<double> (-1.0, 0.0)), 0.0, 1e-15);
    EXPECT_DOUBLE_EQ (grid.omega[2], 2.0 * M_PI * 30000.0);

    ResponseGrid empty = grid;
    // A null pointer is allowed with a count of 0, and earlier points must be dropped.
    empty.setFrequencies (nullptr, 0, 48000.0);
    EXPECT_TRUE (empty.zInverse.empty() && empty.omega.empty());
}

TEST (BiquadResponse, IdentityAndBinomialSection)
{
    const auto grid = gridOf ({ 0.0, 1000.0, 24000.0 }, 48000.0);
    std::vector<std::complex<double>> out;
    Biquad::getResponse (BiquadCoefficients {}, grid, out);
    ASSERT_EQ (out.size(), 3u);
    for (const auto& v : out)
        EXPECT_EQ (v, std::complex<double> (1.0));

    // This is 0.25 (1 + z^-1)^2: 1 at 0 Hz, with a double zero at Nyquist.
    const BiquadCoefficients binomial { 0.25, 0.5, 0.25, 1.0, 0.0, 0.0 };
    Biquad::getResponse (binomial, grid, out);
    EXPECT_NEAR (std::abs (out[0] - 1.0), 0.0, 1e-15);
    EXPECT_NEAR (std::abs (out[2]), 0.0, 1e-15);
    // responseAt takes the frequency as a fraction of the sample rate, so 0.5 is Nyquist.
    EXPECT_NEAR (std::abs (Biquad::responseAt (binomial, 0.5)), 0.0, 1e-15);
}

TEST (BiquadResponse, CancelledPoleTakesTheLimit)
{
    // (1 + z^-1) / (1 + z^-1) written unreduced: the limit at Nyquist is 1.
    const BiquadCoefficients cancelled { 1.0, 1.0, 0.0, 1.0, -1.0, 0.0 };
    // Plain evaluation at Nyquist would be 0 / 0, because z^-1 = -1 zeroes both numerator and
    // denominator.
    EXPECT_NEAR (std::abs (Biquad::responseAt (cancelled, 0.5) - 1.0), 0.0, 1e-12);
}

TEST (BiquadCascade, ResponseIsProductAndSetNumSectionsResets)
{
    BiquadCascade cascade (2);
    cascade.sections[0].coefficients = someLowPass();
    cascade.sections[1].coefficients = someLowPass();
    const auto grid = gridOf ({ 0.0, 500.0, 5000.0 }, 48000.0);
    // Starts with a stale value and the wrong size, so the call has to replace the contents rather
    // than multiply into them.
    std::vector<std::complex<double>> out { 9.0 };
    cascade.getResponse (grid, out);
    ASSERT_EQ (out.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        // The conjugate of z^-1 is z on the unit circle; its angle divided by 2 pi gives back the
        // fraction of the sample rate, for example 500 / 48000 = 0.0104.
        const auto single = Biquad::responseAt (someLowPass(), std::arg (std::conj (grid.zInverse[i])) / (2.0 * M_PI));
        EXPECT_NEAR (std::abs (out[i] - single * single), 0.0, 1e-12);
    }

    // Leaves a nonzero history in the first section, so the check below also shows that a section
    // kept through the resize is cleared.
    cascade.sections[0].process (1.0);
    cascade.setNumSections (3);
    EXPECT_EQ (cascade.getNumSections(), 3);
    for (const auto& s : cascade.sections)
        EXPECT_TRUE (s.coefficients.isIdentity() && s.state.x1 == 0.0 && s.state.y1 == 0.0);
}

TEST (StereoBiquadCascade, ChannelsMatchMonoAndProcessingAllocatesNothing)
{
    BiquadCascade mono (2);
    StereoBiquadCascade stereo (2);
    for (int i = 0; i < 2; ++i)
        mono.sections[static_cast<std::size_t> (i)].coefficients = stereo.sections[static_cast<std::size_t> (i)].coefficients = someLowPass();

    std::vector<double> left (64), right (64);
    std::vector<StereoFrame> frames (64);
    for (std::size_t i = 0; i < 64; ++i)
    {
        left[i] = std::sin (0.3 * static_cast<double> (i));
        // An impulse on the right against a sine on the left: any crosstalk between the channels
        // would show.
        right[i] = i == 0 ? 1.0 : 0.0;
        frames[i] = { left[i], right[i] };
    }

    testsupport::RealtimeGuard guard;
    stereo.process (frames.data(), 64);
    mono.process (left.data(), 64);
    EXPECT_TRUE (guard.stop().isClean());

    // The mono cascade still holds the history of the left channel and must forget it before it
    // serves as the reference for the right.
    mono.clearState();
    for (std::size_t i = 0; i < 64; ++i)
    {
        EXPECT_EQ (frames[i].left, left[i]);
        EXPECT_EQ (frames[i].right, mono.process (right[i]));
    }
}
