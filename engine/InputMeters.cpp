/*
 * Feeds each block to three independent meters: correlation, rectified levels per channel, and mid
 * and side peaks. prepare sets the windows and coefficients and ends in reset, which touches
 * histories alone, so metering can restart without a new prepare.
 */
#include "engine/InputMeters.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double ballisticsGain = 1.1831900404735534;

// |x| raised to the floor, keeping its sign (+ for 0).
double floored (double x)
{
    if (std::abs (x) >= InputMeters::correlationFloor)
        return x;
    return x < 0.0 ? -InputMeters::correlationFloor : InputMeters::correlationFloor;
}
} // namespace

void InputMeters::prepare (double fs)
{
    const auto window = static_cast<std::uint32_t> (std::ceil (0.4 * fs));
    for (auto* m : { &squaresLeft, &squaresRight, &products })
        m->setSize (window);

    // A rectified sine averages 2/pi of its peak, about 0.637; the factor pi/2 brings a steady
    // sine's reading back to its amplitude.
    averageSet = FirstOrderCoefficients::lowPass (2.44312 / fs).scaled (M_PI / 2.0);
    attack = FirstOrderCoefficients::lowPass (50.34955491676537 / fs).scaled (ballisticsGain);
    release = FirstOrderCoefficients::lowPass (0.12214500621020366 / fs).scaled (ballisticsGain);
    smootherSet = FirstOrderCoefficients::lowPass (349.0239980085424 / fs);
    holdSet = FirstOrderCoefficients::lowPass (0.5305164769729844 / fs);
    for (int ch = 0; ch < 2; ++ch)
    {
        average[ch].c = averageSet;
        smoother[ch].c = smootherSet;
    }
    reset();
}

void InputMeters::reset() noexcept
{
    // Right after a reset the correlation reads 1: a mean product of 1e-10 over the root of 1e-20.
    for (auto* m : { &squaresLeft, &squaresRight, &products })
        m->fill (correlationFloor);
    for (int ch = 0; ch < 2; ++ch)
    {
        ballistics[ch] = {};
        average[ch].x1 = average[ch].y = 0.0;
        smoother[ch].x1 = smoother[ch].y = 0.0;
        hold[ch] = {};
    }
}

void InputMeters::process (const StereoFrameBlock& block) noexcept
{
    meterCorrelation (block);
    meterLevels (block);
    meterMidSide (block);
}

double InputMeters::correlation() const noexcept
{
    const double power = squaresLeft.average() * squaresRight.average();
    // Bounding the power keeps the root above zero. Equal channels at 0.5 give 0.25 / 0.25 = 1,
    // opposite ones -1; a window full of silence gives 1e-20 / 1e-10 = 1e-10.
    return products.average() / std::sqrt (std::max (correlationFloor * correlationFloor, power));
}

void InputMeters::meterCorrelation (const StereoFrameBlock& block) noexcept
{
    for (int i = 0; i < block.count; ++i)
    {
        const double l = floored (inputMeterGain * block[i].left);
        const double r = floored (inputMeterGain * block[i].right);
        squaresLeft.add (l * l);
        squaresRight.add (r * r);
        products.add (l * r);
    }
}

void InputMeters::meterLevels (const StereoFrameBlock& block) noexcept
{
    for (int i = 0; i < block.count; ++i)
    {
        const double x[2] = { block[i].left * inputMeterGain, block[i].right * inputMeterGain };
        for (int ch = 0; ch < 2; ++ch)
        {
            const double f = std::abs (x[ch]) * inputScale;
            ballistics[ch].process (attack, release, f);
            average[ch].process (f);
        }
    }
}

void InputMeters::meterMidSide (const StereoFrameBlock& block) noexcept
{
    for (int i = 0; i < block.count; ++i)
    {
        // Taken from the block without inputMeterGain, unlike the other meters: left 0.6 and right
        // 0.2 give mid 0.4 and side 0.2.
        const double p[2] = { std::abs (block[i].left + block[i].right) * 0.5, std::abs (block[i].left - block[i].right) * 0.5 };
        for (int ch = 0; ch < 2; ++ch)
            hold[ch].process (holdSet, smoother[ch].process (p[ch]));
    }
}

double InputMeters::Ballistics::process (const FirstOrderCoefficients& up, const FirstOrderCoefficients& down, double f) noexcept
{
    // The previous output picks the set, and an equal level takes the falling one. Both sets
    // continue from the same fPrev and y, so a change of set starts from the current reading.
    const auto& c = y < f ? up : down;
    y = c.b0 * f + c.b1 * fPrev + c.a1 * y;
    fPrev = f;
    return y;
}

void InputMeters::Hold::process (const FirstOrderCoefficients& c, double y) noexcept
{
    // A higher level is taken over at once, 0.5 jumping to 0.8; otherwise the held value decays
    // towards y. yPrev is updated in both cases, so the decay after a jump starts from the true
    // last input.
    held = held < y ? y : held * c.a1 + yPrev * c.b1 + y * c.b0;
    yPrev = y;
}
