/*
 * Drives the pickup's coil one sample at a time at rest, under huge input and after a long offset,
 * then compares the block form with the same steps written out by hand. A coil carries its state
 * from call to call, so each result depends on the samples before it, and two runs agree only if
 * they start from equal states.
 */
#include "engine/playback/MagneticPickup.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
PickupFilterBank::Coil coilOf (double k, double d, double fs)
{
    PickupFilterBank::Coil c;
    c.k = k;
    c.d = d;
    c.rate = 2.0 * M_PI * 5.0 / fs;
    // Starting from the rest state for this bias makes the first output for zero input already
    // zero, with no settling.
    c.state = PickupFilterBank::coilRestState (d);
    return c;
}

// Peak output of a small 1 kHz tone (amplitude a metres) after the coil has settled.
double smallSignalGain (PickupFilterBank::Coil& c, double fs, double a)
{
    double peak = 0.0;
    for (int i = 0; i < (int) fs / 2; ++i)
    {
        const double y = MagneticPickup::coil (c, a * std::sin (2.0 * M_PI * 1000.0 * i / fs));
        // At 96000 Hz the first 24000 samples only let the coil settle; the peak is read from the
        // rest.
        if (i > (int) fs / 4)
            peak = std::max (peak, std::abs (y));
    }
    return peak / a;
}
} // namespace

TEST (MagneticPickup, AtRestTheCoilGivesNothing)
{
    for (double d : { -0.01, 0.0, 0.0095 })
    {
        auto c = coilOf (3926.99, d, 96000.0);
        EXPECT_NEAR (MagneticPickup::coil (c, 0.0), 0.0, 1e-12) << d;
    }
}

TEST (MagneticPickup, AHugeExcursionSaturatesWithoutOverflow)
{
    auto c = coilOf (3926.99, -0.01, 96000.0);
    for (double x : { 1.0, -1.0, 1e3, -1e3 })
    {
        const double y = MagneticPickup::coil (c, x);
        EXPECT_TRUE (std::isfinite (y)) << x;
        EXPECT_LE (std::abs (y * c.k), 0.0526) << x; // |d| + the swing of 0.0425
        EXPECT_TRUE (std::isfinite (c.state));
    }
}

TEST (MagneticPickup, TheCoilRecoversFromAnExcursionHeldAtItsTurningPoint)
{
    // With a negative bias, an input held where the nonlinearity turns over would drive
    // the integrator away for good; afterwards the coil must play small signals again.
    const double fs = 96000.0, k = 3926.99;
    auto fresh = coilOf (k, -0.01, fs), held = coilOf (k, -0.01, fs);
    // Two seconds at about -0.000204, then one second of silence for the state to come back.
    for (int i = 0; i < (int) fs * 2; ++i)
        MagneticPickup::coil (held, -0.80098 / k);
    for (int i = 0; i < (int) fs; ++i)
        MagneticPickup::coil (held, 0.0);
    EXPECT_NEAR (smallSignalGain (held, fs, 1e-6), smallSignalGain (fresh, fs, 1e-6), 0.01);
}

TEST (MagneticPickup, ABlockPlaysEachChannelThroughTheEqualiserItsCoilAndTheInverse)
{
    // Frames marked plain are left alone and advance nothing.
    PickupFilterBank bank;
    bank.sampleRate = 96000.0;
    bank.update();
    for (auto& coil : bank.coils)
        coil.rate = 2.0 * M_PI * 5.0 / bank.sampleRate;
    // Copies taken before the block runs give the hand calculation the same starting history.
    auto eq = bank.eqCascade, inverse = bank.eqInverse;
    auto coils = bank.coils;
    bool plain[24] {};
    plain[7] = true;
    for (int block = 0; block < 3; ++block)
    {
        StereoFrame traced[24], pickup[24], wanted[24];
        for (int i = 0; i < 24; ++i)
        {
            const double t = i + 24 * block;
            traced[i] = { 2e-5 * std::sin (0.05 * t), 1e-5 * std::cos (0.21 * t) };
            // A plain frame keeps -1 in both arrays, so the comparison also shows that the block
            // leaves it unwritten.
            pickup[i] = wanted[i] = { -1.0, -1.0 };
            if (plain[i])
                continue;
            // Coil 0 takes the sum and coil 1 the difference; halving at the end undoes it: 3 and
            // 1 become 4 and 2, then 3 and 1 again.
            StereoFrame x { traced[i].left + traced[i].right, traced[i].left - traced[i].right };
            eq.process (x);
            x = { MagneticPickup::coil (coils[0], x.left), MagneticPickup::coil (coils[1], x.right) };
            inverse.process (x);
            wanted[i] = { (x.left + x.right) * 0.5, (x.left - x.right) * 0.5 };
        }
        MagneticPickup::process (bank, traced, plain, pickup, 24);
        for (int i = 0; i < 24; ++i)
        {
            EXPECT_EQ (pickup[i].left, wanted[i].left) << i;
            EXPECT_EQ (pickup[i].right, wanted[i].right) << i;
        }
    }
}
