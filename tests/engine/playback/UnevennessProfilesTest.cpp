/*
 * Checks what prepare() derives from sampleRate and rpm: the profile length, the delay window, the
 * shaping filter, the growth of the values with the rate and the fate of a position set before.
 * Each test sets the public fields first, because the results are read only after prepare() has
 * run.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/playback/UnevennessProfiles.h"

TEST (UnevennessProfiles, PointsPerRevolutionAndWindowFollowRateAndSpeed)
{
    struct Case
    {
        double rate, rpm;
        int points;
        unsigned pairs;
    };
    // The counts fit one point per 1000 samples of a revolution, rounded: 96000 * 60 / 33.33 =
    // 172800 samples give 173. The pairs are odd, a centre with equal room on both sides: 135 = 2
    // * 67 + 1.
    const Case cases[] = {
        { 96000.0, 33.333333333333336, 173, 135 },
        { 44100.0, 45.0, 59, 63 },
        { 192000.0, 78.0, 148, 269 },
    };
    for (const auto& c : cases)
    {
        UnevennessProfiles profiles;
        profiles.sampleRate = c.rate;
        profiles.rpm = c.rpm;
        profiles.prepare();
        EXPECT_EQ (profiles.pointsPerRevolution(), c.points) << c.rate;
        for (const auto& p : profiles.profiles)
            EXPECT_EQ ((int) p.size(), c.points);
        EXPECT_EQ (profiles.delay.getLength(), c.pairs) << c.rate;
        EXPECT_NEAR (std::abs (Biquad::responseAt (profiles.shaping, 0.0)), 1.0, 1e-9); // a corner of a few Hz
    }
}

TEST (UnevennessProfiles, ValuesScaleWithTheSampleRate)
{
    // The profiles are slopes per sample of a fixed shape: the first point (t = 0) of each
    // grows with the rate.
    UnevennessProfiles slow, fast;
    slow.sampleRate = 48000.0;
    fast.sampleRate = 96000.0;
    slow.prepare();
    fast.prepare();
    for (size_t k = 0; k < 3; ++k)
    {
        EXPECT_NE (slow.profiles[k][0], 0.0) << k;
        EXPECT_NEAR (fast.profiles[k][0] / slow.profiles[k][0], 2.0, 1e-12) << k;
    }
}

TEST (UnevennessProfiles, APositionBeyondTheProfileRestarts)
{
    UnevennessProfiles profiles;
    profiles.sampleRate = 96000.0;
    profiles.position = 500;
    profiles.prepare();
    EXPECT_EQ (profiles.position, 0);
    // Still inside the profile, so a second prepare() with the same settings must not move it.
    profiles.position = 100;
    profiles.prepare();
    EXPECT_EQ (profiles.position, 100);
}
