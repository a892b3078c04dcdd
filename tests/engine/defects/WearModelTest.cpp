/*
 * Compares pairs of wear models fed with related signals, since the bursts are random and have no
 * simple expected output. Both models of a pair start from the same seeds, so their outputs can be
 * compared exactly, sample by sample. Inputs are parabolas where a constant acceleration is wanted
 * and sines elsewhere. Each model is prepared, given its amount and told to restart before its
 * first frame.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/defects/WearModel.h"
#include "support/RealtimeGuard.h"

namespace
{
WearModel preparedWear (StereoFrame amount)
{
    // Resetting here gives every model built by this helper the same seeds, which the exact
    // comparisons between two models depend on.
    DefectSeedCounter::reset();
    WearModel wear;
    wear.prepare (96000.0);
    wear.amount = amount;
    wear.restartAtNextSample();
    return wear;
}

// Runs a block of one frame that is not marked plain, so the model's state carries over from call
// to call.
StereoFrame step (WearModel& wear, StereoFrame x)
{
    const bool plain = false;
    StereoFrame y;
    wear.process (&x, &plain, &y, 1);
    return y;
}
} // namespace

TEST (WearModel, ANegativeAmountInvertsTheBursts)
{
    // Constant acceleration well above the blend region: bursts, and no blend once the
    // acceleration window has filled.
    auto up = preparedWear ({ 1.0, 1.0 }), down = preparedWear ({ -1.0, -1.0 });
    double energy = 0.0;
    for (int i = 0; i < 20000; ++i)
    {
        const double t = i / 96000.0;
        // The second derivative of 20 t^2 is 40, so the left channel accelerates at a constant 40
        // and the right at 60.
        const StereoFrame x { 20.0 * t * t, 30.0 * t * t };
        const auto a = step (up, x), b = step (down, x);
        if (i < 16)
            continue;
        // Exact equality holds only while both models draw the same random numbers at the same
        // samples; the sign of the amount must not change how many are drawn.
        ASSERT_EQ (b.left, -a.left) << i;
        ASSERT_EQ (b.right, -a.right) << i;
        energy += a.left * a.left + a.right * a.right;
    }
    // Without this, a model that produced no bursts at all would pass.
    EXPECT_GT (energy, 0.0);
}

TEST (WearModel, ANegativeAmountHasNoBlendTerm)
{
    // A small steady deceleration makes no bursts, but lags through the low-pass (a blend).
    auto worn = preparedWear ({ 1.0, 1.0 }), negative = preparedWear ({ -1.0, -1.0 });
    double blended = 0.0;
    for (int i = 0; i < 2000; ++i)
    {
        const double t = i / 96000.0;
        // The left channel accelerates at a constant -10 and the right at -8.
        const StereoFrame x { -5.0 * t * t, -4.0 * t * t };
        const auto w = step (worn, x), y = step (negative, x);
        blended += std::abs (w.left) + std::abs (w.right);
        ASSERT_EQ (y.left, 0.0) << i;
        ASSERT_EQ (y.right, 0.0) << i;
    }
    // Shows that the positive amount does blend on this input, so the zeros above come from the
    // sign of the amount.
    EXPECT_GT (blended, 0.0);
}

TEST (WearModel, EachChannelPlaysAsItWouldAloneAndPlainFramesAdvanceNothing)
{
    // The same seeds in both runs: a channel's output depends on its own input and amount
    // only, and a frame marked plain leaves every state as it was.
    auto stereo = preparedWear ({ 0.6, -0.3 }), twin = preparedWear ({ 0.6, 0.9 });
    constexpr int n = 33;
    for (int block = 0; block < 600; ++block)
    {
        StereoFrame groove[n], pair[n], worn[n], twinWorn[n];
        bool plain[n] {}, none[n] {};
        // The plain frame moves by one position per block, so over 600 blocks it falls on every
        // index, including the first and the last.
        plain[block % n] = true;
        int k = 0;
        for (int i = 0; i < n; ++i)
        {
            const double t = (block * n + i) / 96000.0;
            groove[i] = { 1e-3 * std::sin (2100.0 * t) + 3e-4 * std::sin (40000.0 * t * t), 2e-3 * std::cos (700.0 * t) };
            // The twin never sees the plain frames: its input is packed to k = 32 frames. If the
            // first model advanced any state on a plain frame, the two would drift apart from
            // there on.
            if (! plain[i])
                pair[k++] = { groove[i].left, -groove[i].left };
        }
        stereo.process (groove, plain, worn, n);
        twin.process (pair, none, twinWorn, k);
        for (int i = 0, j = 0; i < n; ++i)
        {
            if (plain[i])
                continue;
            // j counts only the frames that were not plain, which keeps it in step with the packed
            // output.
            ASSERT_EQ (worn[i].left, twinWorn[j++].left) << block << " " << i;
        }
    }
}

TEST (WearModel, SameSeedRepeatsBitForBitWithoutAllocating)
{
    auto run = []
    {
        auto wear = preparedWear ({ 0.8, -0.5 });
        std::vector<StereoFrame> out (96000);
        testsupport::RealtimeGuard guard;
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = step (wear, { 1.0e-3 * std::sin ((double) i * 0.05), 1.0e-3 * std::cos ((double) i * 0.03) });
        EXPECT_TRUE (guard.stop().isClean());
        // Flattened to plain doubles so that the runs can be compared and scanned with standard
        // algorithms.
        std::vector<double> values;
        for (const auto& f : out)
            values.insert (values.end(), { f.left, f.right });
        return values;
    };
    const auto first = run();
    EXPECT_EQ (first, run());
    EXPECT_TRUE (std::all_of (first.begin(), first.end(), [] (double v) { return std::isfinite (v); }));
    EXPECT_TRUE (std::any_of (first.begin(), first.end(), [] (double v) { return v != 0.0; }));
}

TEST (WearModel, LowRatesStillProcess)
{
    DefectSeedCounter::reset();
    WearModel wear;
    // At 50 Hz one sample lasts 20 ms, so any shorter time span inside the model rounds to less
    // than one sample.
    wear.prepare (50.0);
    wear.restartAtNextSample();
    for (int i = 0; i < 100; ++i)
    {
        const auto y = step (wear, { std::sin (i * 0.3), std::cos (i * 0.2) });
        ASSERT_TRUE (std::isfinite (y.left) && std::isfinite (y.right));
    }
}
