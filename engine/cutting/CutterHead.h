#pragma once

#include "engine/dsp/BiquadCoefficients.h"
#include "engine/dsp/FirstOrderFilter.h"
#include "engine/dsp/StereoFrame.h"
#include "engine/dsp/StereoLanes.h"

// The cutter head driven by the groove excursion: stylus velocity and its meters, the head
// current, the head temperature and the virtual circuit breaker. In "Action" mode a trip
// lifts the cutter until the breaker is reset; in "Indication" mode it is only shown.
class CutterHead
{
public:
    enum class BreakerMode
    {
        off,
        indication,
        action
    };

    // Head current for a stylus velocity magnitude in m/s (scaled to cm/s here). It peaks
    // near 699.3 cm/s and turns negative above about 1399 cm/s.
    static double current (double velocity) noexcept;

    // Designs every filter for the oversampled rate and cools the head to ambient.
    void prepare (double fs);

    // Clears the velocity, RMS, current and breaker-integrator histories; the temperature,
    // the trip and the held peak stay.
    void clearState() noexcept;

    // Clears a trip and cools the head to ambient.
    void resetBreaker() noexcept;

    void setBreakerMode (BreakerMode mode) noexcept;
    // other's temperature and breaker trip, for a head that takes over from it.
    void takeHeat (const CutterHead& other) noexcept;
    BreakerMode getBreakerMode() const noexcept
    {
        return breakerAction ? BreakerMode::action : breakerEnabled ? BreakerMode::indication : BreakerMode::off;
    }

    // Runs over n drive frames (groove excursion in metres).
    void process (const StereoFrame* drive, int n) noexcept;

    // True while the tripped breaker lifts the cutter.
    bool isCutterLifted() const noexcept { return breakerTripped && breakerAction; }
    bool isTripped() const noexcept { return breakerTripped; }
    double getHeadTemperature() const noexcept { return headTemperature; }
    // Peak-holding RMS velocity scaled to a sine's peak (m/s).
    StereoFrame getVelocityMeterValues() const noexcept;
    // Largest velocity magnitude since the previous call (m/s).
    StereoFrame takeVelocityPeak() noexcept;
    StereoFrame getHeadCurrent() const noexcept { return { currentLeft.y1, currentRight.y1 }; }

    static constexpr double ambientTemperature = 25.0;
    static constexpr double breakerTripTime = 3.0;
    static constexpr double breakerCurrentLimit = 1.5;
    static constexpr double breakerTemperatureLimit = 200.0;

private:
    // The head's temperature and breaker, held in registers while a block runs.
    struct HeadHeat
    {
        double temperature;
        FirstOrderState integrator;
        bool tripped;
    };

    // The power that the current each channel draws (A) heats the head with, before it cools.
    double heatingPower (StereoLanes draw) const noexcept;
    // Heats the head by that power, cooling it towards ambient.
    void heatBy (HeadHeat& heat, double power) const noexcept;
    // over is 1 while the current of the louder channel's RMS velocity is over the limit, else 0.
    void testBreaker (HeadHeat& heat, double over) const noexcept;

    double sampleRate = 0.0;
    StereoFrame previousDrive, velocityPeak;
    ReleaseHold velocityRmsLeft, velocityRmsRight;
    BiquadCoefficients velocitySquareFilter, headCurrentFilter;
    BiquadState squareLeft, squareRight, currentLeft, currentRight;
    FirstOrderCoefficients velocityRmsRelease, breakerIntegrator;
    FirstOrderState breakerState;
    double heatingRate = 0.0, coolingRate = 0.0;
    double headTemperature = ambientTemperature;
    bool breakerTripped = false, breakerEnabled = false, breakerAction = false;

    static constexpr double heatingFactor = 125.0;
    static constexpr double currentLimit = 100.0;
    static constexpr double temperatureLimit = 1000.0;
};
