#include "engine/cutting/InputMeters.h"

#include "engine/cutting/StereoLanes.h"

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
    squaresLeft.fillLazily (correlationFloor);
    squaresRight.fillLazily (correlationFloor);
    productsWindow.fillLazily (correlationFloor);
    peakLeft = peakRight = averageLeft = averageRight = midSmoothed = sideSmoothed = {};
    midHold = sideHold = {};
}

void InputMeters::process (const StereoFrame* frames, int n) noexcept
{
    for (auto* window : { &squaresLeft, &squaresRight, &productsWindow })
        window->layAhead (static_cast<std::uint32_t> (n));
    for (int i = 0; i < n; ++i)
        meterCorrelation (frames[i]);
    meterLevels (frames, n);
    meterMidSide (frames, n);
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

// Both channels at once: the ballistics choose attack or release per channel without a
// branch, which noise would mispredict every other frame.
void InputMeters::meterLevels (const StereoFrame* frames, int n) noexcept
{
    using namespace stereolanes;
    FirstOrderLanes peak (peakLeft, peakRight), mean (averageLeft, averageRight);
    const StereoLanes attackB0 { attack.b0, attack.b0 }, attackB1 { attack.b1, attack.b1 }, attackA1 { attack.a1, attack.a1 };
    const StereoLanes releaseB0 { release.b0, release.b0 }, releaseB1 { release.b1, release.b1 },
        releaseA1 { release.a1, release.a1 };
    for (int i = 0; i < n; ++i)
    {
        const StereoLanes f = stereolanes::abs (of (frames[i]) * inputMeterGain);
        const StereoMask rising = peak.y1 < f;
        peak.process (rising ? attackB0 : releaseB0, rising ? attackB1 : releaseB1, rising ? attackA1 : releaseA1, f);
        mean.process (average, f);
    }
    peak.storeTo (peakLeft, peakRight);
    mean.storeTo (averageLeft, averageRight);
}

// Mid in lane 0, side in lane 1.
void InputMeters::meterMidSide (const StereoFrame* frames, int n) noexcept
{
    using namespace stereolanes;
    FirstOrderLanes smoothed (midSmoothed, sideSmoothed);
    ReleaseHoldLanes hold (midHold, sideHold);
    for (int i = 0; i < n; ++i)
    {
        const StereoFrame& f = frames[i];
        hold.process (midSideRelease, smoothed.process (midSideSmoother, stereolanes::abs (StereoLanes { f.left + f.right, f.left - f.right }) / 2.0));
    }
    smoothed.storeTo (midSmoothed, sideSmoothed);
    hold.storeTo (midHold, sideHold);
}

double InputMeters::getCorrelation() const noexcept
{
    const double power = squaresLeft.average() * squaresRight.average();
    return productsWindow.average() / std::sqrt (std::max (correlationFloor * correlationFloor, power));
}
