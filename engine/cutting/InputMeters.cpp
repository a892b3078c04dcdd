#include "engine/cutting/InputMeters.h"

#include "engine/dsp/StereoLanes.h"
#include "engine/dsp/TargetClones.h"

#include <algorithm>
#include <cmath>

void InputMeters::prepare (double fs)
{
    correlationWindows.setSize (static_cast<std::uint32_t> (std::ceil (0.4 * fs)));

    const double ballisticsGain = 1.1831900404735534;
    attack = FirstOrderCoefficients::lowPass (50.34955491676537 / fs).scaled (ballisticsGain);
    release = FirstOrderCoefficients::lowPass (0.12214500621020366 / fs).scaled (ballisticsGain);
    average = FirstOrderCoefficients::lowPass (2.44312 / fs).scaled (M_PI / 2.0);
    midSideSmoother = FirstOrderCoefficients::lowPass (349.0239980085424 / fs);
    midSideRelease = FirstOrderCoefficients::lowPass (0.5305164769729844 / fs);
}

void InputMeters::clearState() noexcept
{
    correlationWindows.fillLazily (QuadLanes {} + correlationFloor);
    peakLeft = peakRight = averageLeft = averageRight = midSmoothed = sideSmoothed = {};
    midHold = sideHold = {};
}

namespace
{
// What one scaled frame adds to the correlation windows: the squares and the product of its
// channels. A floor on each magnitude keeps silence from dividing zero by zero; zero takes
// the positive sign.
[[gnu::always_inline]] inline QuadLanes correlationTerms (StereoLanes scaled) noexcept
{
    const StereoLanes floor { InputMeters::correlationFloor, InputMeters::correlationFloor };
    const StereoLanes c = stereolanes::abs (scaled) < floor ? (scaled < 0.0 ? -floor : floor) : scaled;
    // Both lanes of c times its swap hold the same product.
    return __builtin_shufflevector (c * c, c * __builtin_shufflevector (c, c, 1, 0), 0, 1, 2, 3);
}
} // namespace

// The correlation windows take the block in one run with their sums in registers; then one
// pass for the level meters, so that their feedback chains overlap. Both channels go
// through vector lanes: the ballistics choose attack or release per channel without a
// branch, which noise would mispredict every other frame.
GRAVORA_TARGET_CLONES ("avx2", "default") void InputMeters::process (const StereoFrame* frames, int n) noexcept
{
    using namespace stereolanes;
    const double gain = inputMeterGain;
    correlationWindows.layAhead (static_cast<std::uint32_t> (n));
    correlationWindows.addEach (
        n, [frames, gain] (int i) { return correlationTerms (of (frames[i]) * gain); }, [] (int, QuadLanes) {});

    FirstOrderLanes peak (peakLeft, peakRight), mean (averageLeft, averageRight);
    // Mid in lane 0, side in lane 1.
    FirstOrderLanes smoothed (midSmoothed, sideSmoothed);
    ReleaseHoldLanes hold (midHold, sideHold);
    for (int i = 0; i < n; ++i)
    {
        const StereoFrame& frame = frames[i];
        const StereoLanes f = stereolanes::abs (of (frame) * gain);
        peak.processRiseOrFall (attack, release, f);
        mean.process (average, f);

        const StereoLanes midSide { frame.left + frame.right, frame.left - frame.right };
        hold.process (midSideRelease, smoothed.process (midSideSmoother, stereolanes::abs (midSide) / 2.0));
    }
    peak.storeTo (peakLeft, peakRight);
    mean.storeTo (averageLeft, averageRight);
    smoothed.storeTo (midSmoothed, sideSmoothed);
    hold.storeTo (midHold, sideHold);
}

double InputMeters::getCorrelation() const noexcept
{
    const QuadLanes means = correlationWindows.average();
    return means[2] / std::sqrt (std::max (correlationFloor * correlationFloor, means[0] * means[1]));
}
