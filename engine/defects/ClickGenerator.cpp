#include "engine/defects/ClickGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/dsp/BiquadDesigns.h"

namespace
{
// A countdown in samples, worked out in 64 bits: a tiny amount gives waits far beyond
// what 32 bits hold, which then wait as long as a countdown can.
std::int32_t roundedCountdown (double samples)
{
    constexpr double longest = std::numeric_limits<std::int32_t>::max();
    const auto wide = (std::int64_t) std::floor (std::clamp (samples + 0.5, 0.0, longest));
    return (std::int32_t) wide;
}
} // namespace

void ClickGenerator::prepare (double fs)
{
    sampleRate = fs;
    shaper.coefficients = BiquadDesign::shapingLowPass (4000.0 / fs);
}

std::int32_t ClickGenerator::revolutionSamples() const
{
    return roundedCountdown (60.0 / rpm * sampleRate);
}

double ClickGenerator::process()
{
    double impulse = 0.0;
    if (amount != 0.0 && countdown-- <= 0)
    {
        if (repeats > 0)
        {
            --repeats;
            // The event fires once the countdown has passed 0: one less keeps the repeat
            // exactly one revolution after the last, at the same place on the disc.
            countdown = revolutionSamples() - 1;
        }
        else
        {
            drawScratch();
        }
        impulse = drawImpulse();
    }
    return shaper.process (impulse);
}

// A new scratch: the wait until it is heard and how many revolutions it repeats.
void ClickGenerator::drawScratch()
{
    const double a = amount * (pickupType == 4 ? 0.75 : (pickupType == 2 ? 0.5 : 1.0));
    auto spreadDraw = [this] (double s) { return (s / 1073741823.5 - 1.0) * spread; };

    const double k1 = spreadDraw (state.stepMasked());
    const double k2 = spreadDraw ((std::int32_t) state.stepUnmasked());
    countdown = roundedCountdown ((60.0 / rpm + 4.3 / a * std::abs (0.5 * (k1 + k2))) * sampleRate);

    // Drawn one at a time: the order of the draws is part of the sequence.
    double p = state.signedUnit();
    p *= state.signedUnit();
    p *= state.signedUnit();
    p *= state.unit();
    p *= state.signedUnit();
    const double k3 = spreadDraw ((std::int32_t) state.stepUnmasked());
    const double k4 = spreadDraw (state.stepMasked());
    repeats = (std::int32_t) std::floor (((1.0 - a) * p + std::abs (0.5 * (k4 + k3))) * 6.0 + 0.5);
}

// Every click, new or repeated, gets its own colour (500 Hz to 3 kHz) and level.
double ClickGenerator::drawImpulse()
{
    const double u = state.unit();
    const double fc = std::exp (6.214608098422191 + u * (8.006367567650246 - 6.214608098422191));
    shaper.coefficients = BiquadDesign::shapingLowPass (fc / sampleRate);
    const double v = state.signedUnit();
    return std::pow (10.0, (13.0 * v - 6.0) / 20.0);
}
