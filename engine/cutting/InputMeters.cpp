#include "engine/cutting/InputMeters.h"

#include "engine/dsp/StereoLanes.h"
#include "engine/dsp/TargetClones.h"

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

// Inlined into each clone of the block pass that calls it for every frame.
[[gnu::always_inline]] inline void InputMeters::meterCorrelation (StereoLanes scaled) noexcept
{
    // A floor on each magnitude keeps silence from dividing zero by zero; zero takes the
    // positive sign.
    const StereoLanes floor { correlationFloor, correlationFloor };
    const StereoLanes c = stereolanes::abs (scaled) < floor ? (scaled < 0.0 ? -floor : floor) : scaled;
    const StereoLanes squares = c * c;
    squaresLeft.add (squares[0]);
    squaresRight.add (squares[1]);
    productsWindow.add (c[0] * c[1]);
}

// One pass over the block for every meter, so that their feedback chains overlap. Both
// channels go through vector lanes: the ballistics choose attack or release per channel
// without a branch, which noise would mispredict every other frame.
GRAVORA_TARGET_CLONES ("avx2", "default") void InputMeters::process (const StereoFrame* frames, int n) noexcept
{
    for (auto* window : { &squaresLeft, &squaresRight, &productsWindow })
        window->layAhead (static_cast<std::uint32_t> (n));
    using namespace stereolanes;
    FirstOrderLanes peak (peakLeft, peakRight), mean (averageLeft, averageRight);
    // Mid in lane 0, side in lane 1.
    FirstOrderLanes smoothed (midSmoothed, sideSmoothed);
    ReleaseHoldLanes hold (midHold, sideHold);
    // Copies, since the windows' stores could otherwise overwrite them for all the compiler knows.
    const double gain = inputMeterGain;
    const FirstOrderCoefficients rise = attack, fall = release, averageSet = average, smootherSet = midSideSmoother,
                                 holdRelease = midSideRelease;
    for (int i = 0; i < n; ++i)
    {
        const StereoFrame& frame = frames[i];
        const StereoLanes scaled = of (frame) * gain;
        meterCorrelation (scaled);

        const StereoLanes f = stereolanes::abs (scaled);
        peak.processRiseOrFall (rise, fall, f);
        mean.process (averageSet, f);

        const StereoLanes midSide { frame.left + frame.right, frame.left - frame.right };
        hold.process (holdRelease, smoothed.process (smootherSet, stereolanes::abs (midSide) / 2.0));
    }
    peak.storeTo (peakLeft, peakRight);
    mean.storeTo (averageLeft, averageRight);
    smoothed.storeTo (midSmoothed, sideSmoothed);
    hold.storeTo (midHold, sideHold);
}

double InputMeters::getCorrelation() const noexcept
{
    const double power = squaresLeft.average() * squaresRight.average();
    return productsWindow.average() / std::sqrt (std::max (correlationFloor * correlationFloor, power));
}
