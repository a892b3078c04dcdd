/*
 * Guards the embedded noise tables against damage or mix-ups. The first test pins each table's
 * length and first value, and the second measures level, offset, spectrum and drift, so an error
 * further inside a table can show up as well.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/defects/RecordedNoise.h"

TEST (RecordedNoise, CountsAndFirstValuesOfTheSixTables)
{
    struct Case
    {
        int pickupType, table, count;
        double first;
    };
    const Case cases[] = {
        { 2, 0, 7195, 5.937579 }, { 2, 1, 7199, 6.264035 },  { 3, 0, 7613, 0.1761377 },
        { 3, 1, 7751, 42.81148 }, { 4, 0, 7191, 5.923143 }, { 4, 1, 7117, 5.086891 },
    };
    for (const auto& c : cases)
    {
        const auto noise = recordedNoise (c.pickupType, c.table);
        ASSERT_EQ (noise.count, c.count) << c.pickupType << c.table;
        // Compared exactly, since the value is a stored constant and not a computed result.
        EXPECT_EQ (noise.values[0], c.first);
    }
    // Unknown requests give an empty result instead of failing: type 1 has no table, and table
    // index 2 is past the last one.
    EXPECT_EQ (recordedNoise (1, 0).count, 0);
    EXPECT_EQ (recordedNoise (2, 2).values, nullptr);
}

TEST (RecordedNoise, TablesAreBroadbandNoiseOfSlowlyVaryingLevel)
{
    for (int type = 2; type <= 4; ++type)
        for (int table = 0; table < 2; ++table)
        {
            const auto noise = recordedNoise (type, table);
            double sum = 0.0, squares = 0.0, lag1 = 0.0;
            for (int i = 0; i < noise.count; ++i)
            {
                sum += noise.values[i];
                squares += noise.values[i] * noise.values[i];
                // The first sample has no predecessor to multiply with.
                if (i > 0)
                    lag1 += noise.values[i] * noise.values[i - 1];
            }
            const double rms = std::sqrt (squares / noise.count);
            EXPECT_GT (rms, 5.0);  // tens of 16-bit steps
            EXPECT_LT (rms, 60.0);
            EXPECT_LT (std::abs (sum / noise.count), 0.2 * rms); // centred
            // This ratio is the correlation between neighbouring samples; it nears 1 for a signal
            // that changes slowly and 0 for white noise.
            EXPECT_LT (lag1 / squares, 0.7);                     // broadband, not a slow wander

            // The level drifts: the RMS of the quarters differs, but by less than a factor 2.
            double lo = 1e300, hi = 0.0;
            for (int q = 0; q < 4; ++q)
            {
                double e = 0.0;
                // Multiplying before dividing lets the quarters cover the table without gap or
                // overlap even when the count is not a multiple of 4: 7195 values split at 1798,
                // 3597 and 5396.
                const int begin = q * noise.count / 4, end = (q + 1) * noise.count / 4;
                for (int i = begin; i < end; ++i)
                    e += noise.values[i] * noise.values[i];
                // Quarters can differ by one value in length, so each is divided by its own size.
                const double quarter = std::sqrt (e / (end - begin));
                lo = std::min (lo, quarter);
                hi = std::max (hi, quarter);
            }
            EXPECT_GT (hi / lo, 1.03);
            EXPECT_LT (hi / lo, 2.0);
        }
}
