/*
 * Checks filter designs by the response they produce rather than by their coefficients. Analog
 * prototypes go through copySections and designDigitalCascade into a stereo cascade, and the
 * helpers in filtertest multiply up the section responses so that corner, stopband and ripple can
 * be read in decibels. Other tests plant values in the filter state before a redesign, because
 * designing into an existing cascade must replace coefficients without clearing the history.
 */
#include "engine/dsp/FilterDesign.h"
#include "engine/dsp/ResponseGrid.h"
#include "tests/engine/dsp/FilterTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>

using filtertest::analogResponse;
using filtertest::decibels;

namespace
{
// The constant is sqrt(10^6 - 1), which ties 60 dB of attenuation at the edge to half power at 1
// for order 2n. For n = 2 this gives cosh(7.6009 / 4), about 3.4185.
double stopbandEdge (int n) { return std::cosh (std::acosh (999.9994999998748) / (2 * n)); }
} // namespace

TEST (Chebyshev2Prototype, CornerAndStopbandForEverySize)
{
    struct Case { int n; double edge; };
    for (const Case c : { Case { 1, stopbandEdge (1) }, Case { 2, 3.41847 }, Case { 3, stopbandEdge (3) },
                          Case { 4, stopbandEdge (4) }, Case { 6, stopbandEdge (6) }, Case { 8, stopbandEdge (8) } })
    {
        SCOPED_TRACE (c.n);
        const auto sections = designChebyshev2Prototype (c.n);
        ASSERT_EQ (sections.size(), static_cast<std::size_t> (c.n));
        EXPECT_NEAR (decibels (analogResponse (sections, 1.0)), -3.0103, 1e-4);
        EXPECT_NEAR (decibels (analogResponse (sections, c.edge)), -60.0, 1e-3);
        // Starts 1% past the edge and climbs in 7% steps, since a Chebyshev type 2 stopband
        // ripples back up to its limit instead of falling steadily.
        for (double beyond = c.edge * 1.01; beyond < c.edge * 100.0; beyond *= 1.07)
            EXPECT_LE (decibels (analogResponse (sections, beyond)), -60.0 + 1e-6) << beyond;
        for (const auto& s : sections)
            EXPECT_DOUBLE_EQ (std::abs (s.responseAt (0.0)), 1.0);
    }
}

TEST (Chebyshev2Prototype, EmptyAndNegativeSizes)
{
    EXPECT_TRUE (designChebyshev2Prototype (0).empty());
    EXPECT_THROW (designChebyshev2Prototype (-1), std::length_error);
}

// Reversing the coefficients of a section replaces s by 1/s, which turns a low pass with its
// corner at 1 into a high pass with the same corner.
TEST (CopySections, ReversesEachTriple)
{
    // The numerator 1, 0, 1 reads the same both ways, so the denominator 2, 3, 4 is what shows the
    // reversal.
    const auto copied = copySections ({ AnalogSection {}, AnalogSection { 1, 0, 1, 2, 3, 4 } });
    ASSERT_EQ (copied.size(), 2u);
    const double expected[2][6] { { 1, 0, 0, 1, 0, 0 }, { 1, 0, 1, 4, 3, 2 } };
    for (int i = 0; i < 2; ++i)
    {
        const auto& s = copied[static_cast<std::size_t> (i)];
        const double actual[6] { s.n2, s.n1, s.n0, s.d2, s.d1, s.d0 };
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ (actual[k], expected[i][k]) << i << "," << k;
    }
    // The identity (0, 0, 1, 0, 0, 1) becomes (1, 0, 0, 1, 0, 0): still unit gain.
    EXPECT_DOUBLE_EQ (std::abs (copied[0].responseAt (123.0)), 1.0);
}

TEST (EvaluateAnalogResponse, WritesOnlyTheElementsOutHolds)
{
    ResponseGrid grid;
    const double freqs[] { 10.0, 100.0, 1000.0 };
    grid.setFrequencies (freqs, 3, 48000.0);

    // Prefilled with 7 so that an element left unwritten would show; without sections the product
    // is 1.
    std::vector<std::complex<double>> out (3, std::complex<double> (7.0));
    evaluateAnalogResponse ({}, grid, out);
    for (const auto& v : out)
        EXPECT_EQ (v, std::complex<double> (1.0));

    std::vector<std::complex<double>> empty;
    evaluateAnalogResponse (designChebyshev2Prototype (2), grid, empty);
    EXPECT_TRUE (empty.empty());

    // Two elements against three grid frequencies: the size of the output limits the writing, and
    // element 1 belongs to 100 Hz.
    std::vector<std::complex<double>> two (2);
    const auto lowPass = designChebyshev2Prototype (1);
    evaluateAnalogResponse (lowPass, grid, two);
    EXPECT_EQ (two.size(), 2u);
    EXPECT_NEAR (std::abs (two[1] - analogResponse (lowPass, 2.0 * M_PI * 100.0)), 0.0, 1e-15);
}

TEST (DesignDigitalCascade, HighPassCornerAndAnalogImage)
{
    const double fs = 48000.0, corner = 30.0;
    StereoBiquadCascade cascade;
    AnalogSections analog;
    // The corner is passed in cycles per sample, 30 / 48000 = 0.000625, while the analog sections
    // returned are checked in radians per second.
    designDigitalCascade (copySections (designChebyshev2Prototype (2)), cascade, analog, corner / fs, fs);

    ASSERT_EQ (cascade.getNumSections(), 2);
    EXPECT_NEAR (decibels (filtertest::digitalResponse (cascade, corner / fs)), -3.0103, 1e-3);
    EXPECT_NEAR (decibels (analogResponse (analog, 2.0 * M_PI * corner)), -3.0103, 1e-4);
    // The reversal mirrors the stopband edge too: 3.41847 times the corner becomes the corner
    // divided by 3.41847, about 8.8 Hz.
    EXPECT_LE (decibels (filtertest::digitalResponse (cascade, corner / 3.41847 / fs)), -60.0 + 1e-3);
    EXPECT_NEAR (std::abs (filtertest::digitalResponse (cascade, 0.25)), 1.0, 1e-6);
}

TEST (DesignDigitalCascade, RedesignKeepsStateOfRemainingSections)
{
    StereoBiquadCascade cascade (5);
    // Marks the sections 1 to 5, so that each value found later tells which section it came from.
    for (int i = 0; i < 5; ++i)
        cascade.sections[static_cast<std::size_t> (i)].left.y1 = i + 1.0;

    AnalogSections analog;
    designDigitalCascade (designChebyshev2Prototype (3), cascade, analog, 0.1, 48000.0);
    ASSERT_EQ (cascade.getNumSections(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ (cascade.sections[static_cast<std::size_t> (i)].left.y1, i + 1.0);

    designDigitalCascade (designChebyshev2Prototype (4), cascade, analog, 0.1, 48000.0);
    ASSERT_EQ (cascade.getNumSections(), 4);
    EXPECT_EQ (cascade.sections[2].left.y1, 3.0);
    // Section 3 held 4.0 before the cascade shrank to three; when it grows back it must start from
    // silence, not from that old value.
    EXPECT_EQ (cascade.sections[3].left.y1, 0.0);
}

TEST (DesignDigitalCascade, CornerAboveNyquistIsAStableGain)
{
    StereoBiquadCascade cascade;
    AnalogSections analog;
    // 0.7 cycles per sample lies above the Nyquist limit of 0.5; what remains of the section is
    // its gain at zero frequency, n0 / d0 = 0.5.
    designDigitalCascade ({ AnalogSection { 0, 0, 0.5, 1, 1, 1 } }, cascade, analog, 0.7, 48000.0);
    const auto& c = cascade.sections[0].coefficients;
    EXPECT_EQ (c.b0, 0.5);
    EXPECT_TRUE (c.b1 == 0.0 && c.b2 == 0.0 && c.a1 == 0.0 && c.a2 == 0.0);

    StereoFrame frame;
    for (int i = 0; i < 100000; ++i)
    {
        // Refilled on each pass because process overwrites the frame with its output.
        frame = { 0.1, -0.3 };
        cascade.process (frame);
    }
    EXPECT_DOUBLE_EQ (frame.left, 0.05);
    EXPECT_DOUBLE_EQ (frame.right, -0.15);
}

TEST (Chebyshev1LowPass, RippleBandAndStateKept)
{
    // The caller chooses the order through the number of sections: three biquads make a
    // sixth-order filter.
    BiquadCascade cascade (3);
    cascade.sections[1].state.x2 = 0.25;
    const double edge = 0.1;
    designChebyshev1LowPass (cascade, edge);
    EXPECT_EQ (cascade.sections[1].state.x2, 0.25);

    EXPECT_NEAR (decibels (filtertest::digitalResponse (cascade, 0.0)), 0.0, 1e-9);
    // Even order with unit DC gain per section: the ripple lies between 0 and +0.05 dB and
    // the band edge is back at 0 dB.
    EXPECT_NEAR (decibels (filtertest::digitalResponse (cascade, edge)), 0.0, 1e-9);
    double peak = 0.0;
    // 400 steps across the passband come close enough to the ripple's top to find its 0.05 dB
    // within 0.001 dB.
    for (double f = 0.0; f < edge; f += edge / 400.0)
    {
        const double db = decibels (filtertest::digitalResponse (cascade, f));
        EXPECT_GE (db, -1e-9);
        peak = std::max (peak, db);
    }
    EXPECT_NEAR (peak, 0.05, 1e-3);
    EXPECT_LT (decibels (filtertest::digitalResponse (cascade, 2.0 * edge)), -40.0);

    BiquadCascade none (0);
    designChebyshev1LowPass (none, edge);
    EXPECT_EQ (none.getNumSections(), 0);
}
