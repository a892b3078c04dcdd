#include "engine/cutting/InputMeters.h"

#include <algorithm>
#include <cmath>

void InputMeters::prepare (double fs)
{
    const auto window = static_cast<std::uint32_t> (std::ceil (0.4 * fs));
    squaresLeft.setSize (window);
    squaresRight.setSize (window);
    productsWindow.setSize (window);

    const double ballisticsGain = 1.1831900404735534;
    attack = FirstOrderCoefficients::lowPass (50.34955491676537 / fs).scaled (ballisticsGain);
    release = FirstOrderCoefficients::lowPass (0.12214500621020366 / fs).scaled (ballisticsGain);
    average = FirstOrderCoefficients::lowPass (2.44312 / fs).scaled (M_PI / 2.0);
    midSideSmoother = FirstOrderCoefficients::lowPass (349.0239980085424 / fs);
    midSideRelease = FirstOrderCoefficients::lowPass (0.5305164769729844 / fs);
}

void InputMeters::clearState() noexcept
{
    squaresLeft.fill (correlationFloor);
    squaresRight.fill (correlationFloor);
    productsWindow.fill (correlationFloor);
    peakLeft = peakRight = averageLeft = averageRight = midSmoothed = sideSmoothed = {};
    midHold = sideHold = {};
}

void InputMeters::process (const StereoFrame* frames, int n) noexcept
{
    for (int i = 0; i < n; ++i)
        meterCorrelation (frames[i]);
    for (int i = 0; i < n; ++i)
        meterLevels (frames[i]);
    for (int i = 0; i < n; ++i)
        meterMidSide (frames[i]);
}

void InputMeters::meterCorrelation (const StereoFrame& frame) noexcept
{
    // A floor on each magnitude keeps silence from dividing zero by zero.
    auto floored = [this] (double x)
    {
        x *= inputMeterGain;
        return std::abs (x) < correlationFloor ? std::copysign (correlationFloor, x < 0.0 ? -1.0 : 1.0) : x;
    };
    const double l = floored (frame.left), r = floored (frame.right);
    squaresLeft.add (l * l);
    squaresRight.add (r * r);
    productsWindow.add (l * r);
}

void InputMeters::meterLevels (const StereoFrame& frame) noexcept
{
    auto ballistics = [this] (FirstOrderState& state, double f)
    { state.process (state.y1 < f ? attack : release, f); };
    const double l = std::abs (frame.left * inputMeterGain), r = std::abs (frame.right * inputMeterGain);
    ballistics (peakLeft, l);
    ballistics (peakRight, r);
    averageLeft.process (average, l);
    averageRight.process (average, r);
}

void InputMeters::meterMidSide (const StereoFrame& frame) noexcept
{
    const double mid = midSmoothed.process (midSideSmoother, std::abs (frame.left + frame.right) / 2.0);
    const double side = sideSmoothed.process (midSideSmoother, std::abs (frame.left - frame.right) / 2.0);
    midHold.process (midSideRelease, mid);
    sideHold.process (midSideRelease, side);
}

double InputMeters::getCorrelation() const noexcept
{
    const double power = squaresLeft.average() * squaresRight.average();
    return productsWindow.average() / std::sqrt (std::max (correlationFloor * correlationFloor, power));
}
