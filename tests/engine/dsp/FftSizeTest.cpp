/*
 * Checks fftSizeFor against a table of exact sizes, including length 0, which gives 1, and lengths
 * such as 96 that come back unchanged.
 */
#include "engine/dsp/FftSize.h"

#include <gtest/gtest.h>

TEST (FftSize, FollowsTheSizeRule)
{
    const struct
    {
        int length, size;
    } cases[] { { 0, 1 },       { 1, 2 },       { 16, 32 },     { 31, 32 },     { 44, 64 },
                { 48, 64 },     { 96, 96 },     { 353, 384 },   { 2205, 2304 }, { 2400, 2400 },
                { 4410, 4608 }, { 8820, 9216 }, { 19200, 19200 } };
    for (const auto& c : cases)
        EXPECT_EQ (fftSizeFor (c.length), c.size) << c.length;
}
