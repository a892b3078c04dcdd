/*
 * Compares the half-band stage with the windowed sinc it is built from, and checks that a FIR
 * kernel can take over another of a different length. Both compare coefficients exactly, since
 * they are only copied or scaled.
 */
#include <gtest/gtest.h>

#include "engine/dsp/HalfBandFilter.h"
#include "engine/dsp/WindowedSinc.h"

TEST (HalfBandFilter, KeepsTheCentreAndTheTapsAtOddOffsets)
{
    struct Case
    {
        int count;
        double gain;
        unsigned kernelTaps, historyLength;
    };
    const Case cases[] = { { 25, 2.0, 12, 13 }, { 25, 1.0, 12, 13 }, { 27, 1.0, 14, 14 }, { 7, 1.5, 4, 4 } };
    for (const auto& c : cases)
    {
        HalfBandFilter stage;
        stage.design (c.count, c.gain);
        const auto taps = makeWindowedSinc (c.count, 2, 4.0);
        const int h = c.count / 2;
        EXPECT_EQ (stage.centreTap, taps[(size_t) h] * c.gain);
        ASSERT_EQ (stage.kernel.getTaps(), c.kernelTaps) << c.count;
        for (unsigned i = 0; i < c.kernelTaps; ++i)
        {
            // Taps at an odd distance from the centre h have the opposite parity to h: 25 taps
            // give h = 12 and sources 1, 3 to 23, while 27 give h = 13 and sources 0, 2 to 26.
            const int source = (int) (2 * i) + (h % 2 == 0 ? 1 : 0);
            EXPECT_EQ (stage.kernel.coefficients()[i], taps[(size_t) source] * c.gain) << c.count << " " << i;
        }
        EXPECT_EQ (stage.historyLengths[0], c.historyLength);
        EXPECT_EQ (stage.historyLengths[1], c.historyLength);
    }
}

TEST (FirKernel, AssignCopiesCoefficientsAndResizesTheHistory)
{
    const double longer[] = { 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0 };
    const double shorter[] = { -1.0, -2.0 };
    FirKernel kernel (shorter, 2);
    kernel.assign (FirKernel (longer, 9));
    EXPECT_EQ (kernel.getTaps(), 9u);
    EXPECT_EQ (kernel.getRequestedCount(), 9u);
    EXPECT_EQ (kernel.historyFrames(), FirKernel (longer, 9).historyFrames());
    for (unsigned i = 0; i < 9; ++i)
        EXPECT_EQ (kernel.coefficients()[i], longer[i]);

    kernel.assign (FirKernel (shorter, 2));
    EXPECT_EQ (kernel.getTaps(), 2u);
    EXPECT_EQ (kernel.coefficients()[1], -2.0);
    // Past the two taps the storage must read zero, not the 3.0 of the longer kernel.
    EXPECT_EQ (kernel.coefficients()[2], 0.0);
}
