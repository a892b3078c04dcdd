/*
 * Compares the vector helpers with the same arithmetic done one element at a time, in double and
 * in float. The output buffers are reused from step to step, so clear comes last and has earlier
 * results to wipe out.
 */
#include <gtest/gtest.h>

#include "platform/VectorOps.h"

TEST (VectorOps, ScaleSubtractAndClearMatchPlainLoops)
{
    constexpr int n = 37; // odd length exercises the tail after any vectorised body
    double a[n], b[n], out[n];
    float f[n], fout[n];
    for (int i = 0; i < n; ++i)
    {
        a[i] = 0.5 * i - 3.0;
        b[i] = 1.0 / (i + 1);
        // Runs from -2.5 to 3.5 and never hits zero.
        f[i] = (float) (i % 7) - 2.5f;
    }

    platform::vec::scale (out, a, -2.0, n);
    for (int i = 0; i < n; ++i)
        EXPECT_DOUBLE_EQ (out[i], -2.0 * a[i]);

    platform::vec::subtract (out, a, b, n);
    for (int i = 0; i < n; ++i)
        EXPECT_DOUBLE_EQ (out[i], a[i] - b[i]);

    platform::vec::scale (fout, f, 0.25f, n);
    for (int i = 0; i < n; ++i)
        EXPECT_FLOAT_EQ (fout[i], 0.25f * f[i]);

    platform::vec::clear (out, n);
    platform::vec::clear (fout, n);
    for (int i = 0; i < n; ++i)
    {
        EXPECT_EQ (out[i], 0.0);
        EXPECT_EQ (fout[i], 0.0f);
    }
}
