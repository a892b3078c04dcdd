#include "engine/cutting/CutterHead.h"

#include "engine/dsp/StereoLanes.h"
#include "engine/dsp/TargetClones.h"

#include <algorithm>
#include <cmath>
#include <emmintrin.h>

namespace
{
// One formula for a channel and for both channels in lanes, so that the two agree exactly.
template <typename Value>
Value currentFor (Value velocity) noexcept
{
    const Value x = 100.0 * velocity;
    return (0.082 * x - 5.863e-5 * x * x) * M_PI / 2.0;
}

// Both lanes at once: a square root is correctly rounded, so it equals std::sqrt per lane.
StereoLanes squareRoot (StereoLanes x) noexcept
{
    return _mm_sqrt_pd (x);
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

void CutterHead::takeHeat (const CutterHead& other) noexcept
{
    headTemperature = other.headTemperature;
    breakerTripped = other.breakerTripped;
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

// The wider instruction sets pay here through their extra registers and three-operand forms.
GRAVORA_EXACT_TARGET_CLONES ("avx512f", "avx2", "default") void CutterHead::process (const StereoFrame* drive, int n) noexcept
{
    using namespace stereolanes;
    const bool lifted = isCutterLifted();
    // Every history stays in a register over the block. The filters run first over a chunk of
    // frames, leaving for each the power its current heats the head with and whether its
    // current is over the breaker's limit; the temperature and breaker chains follow, with
    // nothing else between one frame's step and the next.
    BiquadLanes square (squareLeft, squareRight), headCurrent (currentLeft, currentRight);
    ReleaseHoldLanes rms (velocityRmsLeft, velocityRmsRight);
    StereoLanes previous = of (previousDrive), peak = of (velocityPeak);
    HeadHeat heat { headTemperature, breakerState, breakerTripped };
    constexpr int chunk = 64;
    double power[chunk], loudest[chunk], over[chunk];
    for (int done = 0; done < n; done += chunk)
    {
        const int count = std::min (chunk, n - done);
        for (int i = 0; i < count; ++i)
        {
            const StereoLanes d = of (drive[done + i]);
            const StereoLanes v = (d - previous) * sampleRate;
            previous = d;

            const StereoLanes squared = square.process (velocitySquareFilter, v * v);
            const StereoLanes held = rms.process (velocityRmsRelease, squareRoot (squared));
            if (breakerEnabled)
                loudest[i] = lifted ? 0.0 : std::max (held[0], held[1]);

            const StereoLanes magnitude = stereolanes::abs (v);
            peak = stereolanes::max (peak, magnitude);
            // A lifted cutter draws no current: the filter falls and the head only cools.
            const StereoLanes c = lifted ? StereoLanes {} : currentFor (magnitude);
            headCurrent.process (headCurrentFilter, c);
            power[i] = heatingPower (c);
        }
        if (breakerEnabled)
            for (int i = 0; i < count; ++i)
                over[i] = breakerCurrentLimit < currentFor (loudest[i]) ? 1.0 : 0.0;
        for (int i = 0; i < count; ++i)
        {
            heatBy (heat, power[i]);
            if (breakerEnabled)
                testBreaker (heat, over[i]);
        }
    }
    square.storeTo (squareLeft, squareRight);
    headCurrent.storeTo (currentLeft, currentRight);
    rms.storeTo (velocityRmsLeft, velocityRmsRight);
    previousDrive = frame (previous);
    velocityPeak = frame (peak);
    headTemperature = heat.temperature;
    breakerState = heat.integrator;
    breakerTripped = heat.tripped;
}

double CutterHead::heatingPower (StereoLanes c) const noexcept
{
    if (! breakerAction)
        c = currentLimit < c ? StereoLanes { currentLimit, currentLimit } : c;
    const StereoLanes squares = c * c;
    return (squares[0] + squares[1]) * 0.5 * heatingFactor;
}

void CutterHead::heatBy (HeadHeat& heat, double power) const noexcept
{
    const double p = power - heat.temperature;
    heat.temperature += (ambientTemperature - heat.temperature) * coolingRate + std::max (0.0, p) * heatingRate;
    if (! breakerAction)
        heat.temperature = std::min (heat.temperature, temperatureLimit);
}

void CutterHead::testBreaker (HeadHeat& heat, double over) const noexcept
{
    if (heat.integrator.process (breakerIntegrator, over) > 0.99 || heat.temperature > breakerTemperatureLimit)
        heat.tripped = true;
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
