/*
 * Drives a cutter head with known groove excursions and checks the current, temperature, velocity
 * readings and breaker state it derives from them. The fixture turns a wanted velocity into a
 * ramp, since the head is given positions and takes their change per sample as velocity. Drives
 * follow one another on the same head, so filter histories, heat, trips and the ramp carry over
 * between calls. The last test rebuilds the readings with scalar filters and compares them
 * exactly.
 */
#include "engine/cutting/CutterHead.h"
#include "engine/dsp/BiquadDesigns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double fs = 48000.0;

struct CutterHeadFixture : ::testing::Test
{
    explicit CutterHeadFixture (CutterHead::BreakerMode mode = CutterHead::BreakerMode::action)
    {
        head.prepare (fs);
        head.setBreakerMode (mode);
    }

    // Drives the head at a constant velocity (m/s) on both channels for the given time:
    // the excursion is a ramp continuing from where the last one ended.
    void driveAt (double velocity, double seconds)
    {
        const int frames = (int) std::lround (seconds * fs);
        StereoFrame block[32];
        for (int first = 0; first < frames; first += 32)
        {
            const int n = std::min (32, frames - first);
            for (int i = 0; i < n; ++i)
            {
                // 0.12 m/s adds 2.5e-6 m per sample. The sum lives in the fixture, so a new call
                // continues without a jump, which the head would take for a huge velocity.
                excursion += velocity / fs;
                block[i] = { excursion, excursion };
            }
            head.process (block, n);
        }
    }

    CutterHead head;
    double excursion = 0.0;
};

// Just above the breaker's current limit of 1.5: current (0.12 m/s) is about 1.532.
constexpr double overCurrentVelocity = 0.12;
// Far beyond the current's peak, where it is strongly negative and heats the head fast.
constexpr double overheatingVelocity = 20.0;
} // namespace

TEST (CutterHeadCurrent, GoldenValues)
{
    struct Case
    {
        double velocity, expected, tolerance;
    };
    // The top of the parabola (0.082 u - 5.863e-5 u * u) * pi / 2 with u in cm/s, about 45.04. At
    // 0.12 m/s u is 12, and (0.984 - 0.00844) * pi / 2 gives 1.5324.
    const double peak = 0.082 * 0.082 / (4.0 * 5.863e-5) * M_PI / 2.0;
    for (const Case& c : { Case { 0.0, 0.0, 0.0 }, Case { 0.12, 1.53240, 1e-5 }, Case { 6.993, peak, 1e-6 },
                           Case { 13.986, 0.0, 1e-2 }, Case { 20.0, -110.77, 1e-2 } })
        EXPECT_NEAR (CutterHead::current (c.velocity), c.expected, c.tolerance) << c.velocity;

    // The maximum lies at 699.3 cm/s, and the current falls on either side.
    const double atPeak = CutterHead::current (6.993);
    EXPECT_GT (atPeak, CutterHead::current (6.983));
    EXPECT_GT (atPeak, CutterHead::current (7.003));
    EXPECT_LT (CutterHead::current (14.0), 0.0);
}

TEST_F (CutterHeadFixture, ConstantExcursionDrawsNoCurrent)
{
    std::vector<StereoFrame> block (32, StereoFrame { 3e-5, -2e-5 });
    head.process (block.data(), 32); // the step from rest
    // Discards the peak of the step, 3e-5 * 48000 = 1.44 m/s on the left, so that the reading
    // below covers the constant blocks alone.
    head.takeVelocityPeak();
    for (int i = 0; i < 15000; ++i) // 10 s: the step's heat and current have died away
        head.process (block.data(), 32);
    EXPECT_EQ (head.takeVelocityPeak().left, 0.0);
    EXPECT_NEAR (head.getHeadCurrent().left, 0.0, 1e-9);
    EXPECT_NEAR (head.getHeadTemperature(), CutterHead::ambientTemperature, 1e-6);
}

TEST_F (CutterHeadFixture, OverCurrentTripsAfterAboutThreeSeconds)
{
    driveAt (overCurrentVelocity, 2.9);
    EXPECT_FALSE (head.isTripped());
    driveAt (overCurrentVelocity, 0.2);
    EXPECT_TRUE (head.isTripped());
    EXPECT_TRUE (head.isCutterLifted());
    EXPECT_LT (head.getHeadTemperature(), CutterHead::breakerTemperatureLimit) << "tripped by current alone";
}

TEST_F (CutterHeadFixture, ShortOverCurrentBurstDoesNotTrip)
{
    // The bursts add up to 6 s over the limit, but the pauses between them must keep their times
    // from accumulating into a trip.
    for (int burst = 0; burst < 3; ++burst)
    {
        driveAt (overCurrentVelocity, 2.0);
        driveAt (0.0, 3.0);
    }
    EXPECT_FALSE (head.isTripped());
}

TEST_F (CutterHeadFixture, LiftedCutterDrawsNoCurrentAndCoolsUntilReset)
{
    // The current here is about -110.77. Heat goes with its square, so the sign does not matter:
    // 110.77 * 110.77 * 125 / (2 * 48000) adds about 16 per sample.
    driveAt (overheatingVelocity, 0.01);
    ASSERT_TRUE (head.isCutterLifted()) << "the temperature trips within milliseconds";
    const double hot = head.getHeadTemperature();
    EXPECT_GT (hot, CutterHead::breakerTemperatureLimit);

    driveAt (overheatingVelocity, 3.0);
    EXPECT_LT (head.getHeadTemperature(), hot);
    EXPECT_NEAR (head.getHeadCurrent().left, 0.0, 1e-3);
    EXPECT_TRUE (head.isCutterLifted()) << "only a reset clears a trip";

    head.resetBreaker();
    head.clearState();
    EXPECT_FALSE (head.isTripped());
    EXPECT_EQ (head.getHeadTemperature(), CutterHead::ambientTemperature);
    // Half a second lets the filtered current come near 1.53 but is too short for the three-second
    // trip.
    driveAt (overCurrentVelocity, 0.5);
    EXPECT_GT (head.getHeadCurrent().left, 1.0) << "the head draws current again";
}

TEST_F (CutterHeadFixture, SilenceCoolsTheHeadToAmbient)
{
    // With the breaker off the cutter stays down, so 2 m/s can heat the head without a trip
    // cutting the current.
    head.setBreakerMode (CutterHead::BreakerMode::off);
    driveAt (2.0, 0.5);
    EXPECT_GT (head.getHeadTemperature(), 100.0);
    driveAt (0.0, 10.0);
    EXPECT_NEAR (head.getHeadTemperature(), CutterHead::ambientTemperature, 1e-6);
}

TEST_F (CutterHeadFixture, VelocityPeakIsReadOnce)
{
    driveAt (0.5, 0.01);
    driveAt (0.0, 0.01);
    EXPECT_NEAR (head.takeVelocityPeak().left, 0.5, 1e-9);
    EXPECT_EQ (head.takeVelocityPeak().left, 0.0);
    // Right carried the same 0.5 m/s, so a take must clear both channels even when the caller
    // looks only at left.
    EXPECT_EQ (head.takeVelocityPeak().right, 0.0);
}

TEST_F (CutterHeadFixture, RmsMeterRisesAtOnceAndFallsSlowly)
{
    driveAt (0.5, 0.2);
    EXPECT_NEAR (head.getVelocityMeterValues().left, 0.5 * M_SQRT2, 1e-3);
    driveAt (0.0, 0.5);
    // The release is the first-order image of a 3 s moving average.
    const double release = std::exp (-0.5 * 2.0 * M_PI * 0.442947 / 3.0);
    // Half a second of release leaves a factor of about 0.629, so the reading falls from 0.707 to
    // about 0.445.
    EXPECT_NEAR (head.getVelocityMeterValues().left, 0.5 * M_SQRT2 * release, 0.01);
}

namespace
{
struct BreakerModeCase
{
    CutterHead::BreakerMode mode;
    // A trip need not lift the cutter, as in indication mode; limited means the temperature is
    // held to at most 1000.
    bool trips, lifts, limited;
};

struct CutterHeadModes : CutterHeadFixture, ::testing::WithParamInterface<BreakerModeCase>
{
    // GetParam is static, so it can already supply the mode while the base fixture is being
    // constructed.
    CutterHeadModes() : CutterHeadFixture (GetParam().mode) {}
};

std::string modeName (const ::testing::TestParamInfo<BreakerModeCase>& info)
{
    // Indexed by the enum's value, so the names must keep the order of the BreakerMode values.
    const char* names[] = { "Off", "Indication", "Action" };
    return names[(int) info.param.mode];
}
} // namespace

TEST_P (CutterHeadModes, TripAndLimitsFollowTheMode)
{
    // One block far beyond the current's peak: the trip lifts the cutter only from the
    // next block on, so an unlimited temperature shows in this one.
    driveAt (100.0, 32 / fs);
    const auto& c = GetParam();
    EXPECT_EQ (head.isTripped(), c.trips);
    EXPECT_EQ (head.isCutterLifted(), c.lifts);
    if (c.limited)
        EXPECT_LE (head.getHeadTemperature(), 1000.0);
    else
        EXPECT_GT (head.getHeadTemperature(), 1000.0);
    EXPECT_TRUE (std::isfinite (head.getHeadTemperature()));
}

INSTANTIATE_TEST_SUITE_P (Modes, CutterHeadModes,
                          ::testing::Values (BreakerModeCase { CutterHead::BreakerMode::off, false, false, true },
                                             BreakerModeCase { CutterHead::BreakerMode::indication, true, false, true },
                                             BreakerModeCase { CutterHead::BreakerMode::action, true, true, false }),
                          modeName);

// Both channels run in vector lanes and the heating reuses the current of the first pass:
// on a drive whose channels differ, every reading must match a channel-by-channel run of the
// same filters bit for bit.
TEST_F (CutterHeadFixture, ReadingsMatchChannelByChannelProcessingExactly)
{
    const auto square = BiquadDesign::lowPass (105.6527 / fs, 0.5), currentFilter = BiquadDesign::lowPass (2.1 / fs, 1.1);
    const auto rmsRelease = FirstOrderCoefficients::movingAverageLowPass (3.0 * fs);
    BiquadState squareState[2], currentState[2];
    ReleaseHold rms[2];
    double previous[2] = {}, peak[2] = {}, temperature = CutterHead::ambientTemperature;

    std::mt19937 random (4);
    std::uniform_real_distribution<double> step (-2e-6, 2e-6);
    double drive[2] = {};
    StereoFrame block[32];
    // Lengths cycle through 1 to 32, 6472 samples or about 0.135 s in all. That is far too short
    // for a trip by current, which this reference does not model.
    for (int b = 0; b < 400; ++b)
    {
        const int n = 1 + b % 32;
        for (int i = 0; i < n; ++i)
        {
            drive[0] += step (random);
            drive[1] = 0.5 * drive[1] + step (random);
            block[i] = { drive[0], drive[1] };
            double c[2];
            for (int ch = 0; ch < 2; ++ch)
            {
                const double v = (drive[ch] - previous[ch]) * fs;
                previous[ch] = drive[ch];
                // The order matters for equal bits: square, smooth, take the root, then hold with
                // a slow release.
                rms[ch].process (rmsRelease, std::sqrt (squareState[ch].process (square, v * v)));
                peak[ch] = std::max (peak[ch], std::abs (v));
                c[ch] = CutterHead::current (std::abs (v));
                // The filtered current serves only as a reading; the heat below takes the raw c.
                currentState[ch].process (currentFilter, c[ch]);
            }
            // Cooling and heating both use the temperature from before the update, and heating
            // stops once the power term falls below that temperature.
            const double p = (c[0] * c[0] + c[1] * c[1]) * 0.5 * 125.0 - temperature;
            temperature += (CutterHead::ambientTemperature - temperature) * (1.0 / (0.4 * fs)) + std::max (0.0, p) * (1.0 / (2.0 * fs));
        }
        head.process (block, n);
        ASSERT_EQ (head.getVelocityMeterValues().left, rms[0].held * M_SQRT2) << b;
        ASSERT_EQ (head.getVelocityMeterValues().right, rms[1].held * M_SQRT2) << b;
        ASSERT_EQ (head.getHeadCurrent().left, currentState[0].y1) << b;
        ASSERT_EQ (head.getHeadCurrent().right, currentState[1].y1) << b;
        ASSERT_EQ (head.getHeadTemperature(), temperature) << b;
        const StereoFrame taken = head.takeVelocityPeak();
        ASSERT_EQ (taken.left, peak[0]) << b;
        ASSERT_EQ (taken.right, peak[1]) << b;
        peak[0] = peak[1] = 0.0;
    }
    // Makes sure the drive really heated the head, since matching temperatures at ambient would
    // say nothing about the heating.
    EXPECT_GT (temperature, CutterHead::ambientTemperature + 1.0);
}
