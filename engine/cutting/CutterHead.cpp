#include "engine/cutting/CutterHead.h"

#include <algorithm>
#include <cmath>

double CutterHead::current (double velocity) noexcept
{
    const double x = 100.0 * velocity;
    return (0.082 * x - 5.863e-5 * x * x) * M_PI / 2.0;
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
    const bool lifted = isCutterLifted();
    for (int i = 0; i < n; ++i)
    {
        StereoFrame& v = velocity[i];
        v = { (drive[i].left - previousDrive.left) * sampleRate, (drive[i].right - previousDrive.right) * sampleRate };
        previousDrive = drive[i];

        const double rL = std::sqrt (squareLeft.process (velocitySquareFilter, v.left * v.left));
        const double rR = std::sqrt (squareRight.process (velocitySquareFilter, v.right * v.right));
        rmsMaximum[i] = std::max (velocityRmsLeft.process (velocityRmsRelease, rL),
                                  velocityRmsRight.process (velocityRmsRelease, rR));

        velocityPeak.left = std::max (velocityPeak.left, std::abs (v.left));
        velocityPeak.right = std::max (velocityPeak.right, std::abs (v.right));

        currentLeft.process (headCurrentFilter, lifted ? 0.0 : current (std::abs (v.left)));
        currentRight.process (headCurrentFilter, lifted ? 0.0 : current (std::abs (v.right)));
    }

    // A lifted cutter draws no current: the head only cools.
    if (lifted)
        for (int i = 0; i < n; ++i)
        {
            velocity[i] = {};
            rmsMaximum[i] = 0.0;
        }

    for (int i = 0; i < n; ++i)
    {
        heat (velocity[i]);
        if (breakerEnabled)
            testBreaker (rmsMaximum[i]);
    }
}

void CutterHead::heat (const StereoFrame& v) noexcept
{
    double cL = current (std::abs (v.left)), cR = current (std::abs (v.right));
    if (! breakerAction)
    {
        cL = std::min (cL, currentLimit);
        cR = std::min (cR, currentLimit);
    }
    const double p = (cL * cL + cR * cR) * 0.5 * heatingFactor - headTemperature;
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
