#include "engine/cutting/CutterHead.h"

#include "engine/cutting/StereoLanes.h"

#include <algorithm>
#include <cmath>

namespace
{
// One formula for a channel and for both channels in lanes, so that the two agree exactly.
template <typename Value>
Value currentFor (Value velocity) noexcept
{
    const Value x = 100.0 * velocity;
    return (0.082 * x - 5.863e-5 * x * x) * M_PI / 2.0;
}
} // namespace

double CutterHead::current (double velocity) noexcept
{
    return currentFor (velocity);
}

void CutterHead::prepare (double fs)
{
    sampleRate = fs;
    velocitySquareFilter = BiquadDesign::lowPass (105.6527 / fs, 0.5);
    velocityRmsRelease = FirstOrderCoefficients::movingAverageLowPass (3.0 * fs);
    headCurrentFilter = BiquadDesign::lowPass (2.1 / fs, 1.1);
    heatingRate = 1.0 / (2.0 * fs);
    coolingRate = 1.0 / (0.4 * fs);
    headTemperature = ambientTemperature;
    breakerIntegrator = FirstOrderCoefficients::lowPass (0.732936 / breakerTripTime / fs);
}

void CutterHead::clearState() noexcept
{
    previousDrive = {};
    velocityRmsLeft = velocityRmsRight = {};
    squareLeft = squareRight = currentLeft = currentRight = {};
    breakerState = {};
}

void CutterHead::resetBreaker() noexcept
{
    breakerTripped = false;
    headTemperature = ambientTemperature;
}

void CutterHead::setBreakerMode (BreakerMode mode) noexcept
{
    breakerEnabled = mode != BreakerMode::off;
    breakerAction = mode == BreakerMode::action;
}

void CutterHead::process (const StereoFrame* drive, int n) noexcept
{
    using namespace stereolanes;
    const bool lifted = isCutterLifted();
    BiquadLanes square (squareLeft, squareRight), headCurrent (currentLeft, currentRight);
    ReleaseHoldLanes rms (velocityRmsLeft, velocityRmsRight);
    StereoLanes previous = of (previousDrive), peak = of (velocityPeak);
    for (int i = 0; i < n; ++i)
    {
        const StereoLanes d = of (drive[i]);
        const StereoLanes v = (d - previous) * sampleRate;
        previous = d;

        const StereoLanes squared = square.process (velocitySquareFilter, v * v);
        const StereoLanes held = rms.process (velocityRmsRelease, StereoLanes { std::sqrt (squared[0]), std::sqrt (squared[1]) });
        rmsMaximum[i] = std::max (held[0], held[1]);

        const StereoLanes magnitude = stereolanes::abs (v);
        peak = stereolanes::max (peak, magnitude);
        // A lifted cutter draws no current: the filter falls and the head only cools.
        const StereoLanes c = lifted ? StereoLanes {} : currentFor (magnitude);
        headCurrent.process (headCurrentFilter, c);
        draw[i] = { c[0], c[1] };
        if (lifted)
            rmsMaximum[i] = 0.0;
    }
    square.storeTo (squareLeft, squareRight);
    headCurrent.storeTo (currentLeft, currentRight);
    rms.storeTo (velocityRmsLeft, velocityRmsRight);
    previousDrive = { previous[0], previous[1] };
    velocityPeak = { peak[0], peak[1] };

    for (int i = 0; i < n; ++i)
    {
        heat (draw[i]);
        if (breakerEnabled)
            testBreaker (rmsMaximum[i]);
    }
}

void CutterHead::heat (StereoFrame c) noexcept
{
    if (! breakerAction)
    {
        c.left = std::min (c.left, currentLimit);
        c.right = std::min (c.right, currentLimit);
    }
    const double p = (c.left * c.left + c.right * c.right) * 0.5 * heatingFactor - headTemperature;
    headTemperature += (ambientTemperature - headTemperature) * coolingRate + std::max (0.0, p) * heatingRate;
    if (! breakerAction)
        headTemperature = std::min (headTemperature, temperatureLimit);
}

void CutterHead::testBreaker (double rmsVelocity) noexcept
{
    const double over = breakerCurrentLimit < current (rmsVelocity) ? 1.0 : 0.0;
    if (breakerState.process (breakerIntegrator, over) > 0.99 || headTemperature > breakerTemperatureLimit)
        breakerTripped = true;
}

StereoFrame CutterHead::getVelocityMeterValues() const noexcept
{
    return { velocityRmsLeft.held * M_SQRT2, velocityRmsRight.held * M_SQRT2 };
}

StereoFrame CutterHead::takeVelocityPeak() noexcept
{
    const StereoFrame peak = velocityPeak;
    velocityPeak = {};
    return peak;
}
