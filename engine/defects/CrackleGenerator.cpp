/*
 * Counts down to the next tick, then feeds the shaper one scaled impulse, with zeros in between,
 * so its low-pass response forms the tick. At each event process() has drawEvent() draw the wait,
 * length, corner and level, which also redesigns the shaper; density() and eventRate() steer the
 * wait and the level class. prepare() must set the sample rate first.
 */
#include "engine/defects/CrackleGenerator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/dsp/BiquadDesigns.h"

namespace
{
// Per pickup type: mean and spread of the three level classes (dB) and the class
// thresholds for dense (Gp) and sparse (Fp) crackle.
struct CrackleProfile
{
    double eventsPerSecond;
    double meanDb[3];
    double spreadDb[3];
    double dense[2];
    double sparse[2];
};

const CrackleProfile& profileFor (int pickupType)
{
    static const CrackleProfile profiles[] = {
        { 51.6, { -69.0, -59.0, -47.0 }, { 5.0, 5.0, 5.0 }, { 0.625, 0.1875 }, { 0.7241379310344828, 0.13793103448275862 } },
        { 129.4, { -62.2, -55.0, -49.0 }, { 3.0, 2.4, 2.8 }, { 0.5344827586206896, 0.23275862068965517 }, { 0.8666666666666667, 0.06666666666666667 } },
        { 90.5, { -65.6, -57.0, -48.0 }, { 4.0, 3.7, 3.9 }, { 0.5797413793103448, 0.21012931034482757 }, { 0.7954022988505747, 0.10229885057471264 } },
    };
    static const CrackleProfile other { 1.0, { 0.0, 0.0, 0.0 }, { 1.0, 1.0, 1.0 }, { 1.0, 0.0 }, { 1.0, 0.0 } };
    return pickupType >= 2 && pickupType <= 4 ? profiles[pickupType - 2] : other;
}

// Event length class in samples at 96 kHz, from a draw in [0, 166971).
int lengthClass (std::uint32_t l)
{
    // Cumulative limits: a draw of 80000 passes 79788 but is below 129268, giving 7.
    static const std::pair<std::uint32_t, int> classes[] = {
        { 79788, 5 }, { 129268, 7 }, { 135468, 9 }, { 141668, 10 }, { 147868, 11 }, { 156836, 12 }, { 157789, 30 }, { 161970, 50 },
    };
    for (const auto& [limit, length] : classes)
        if (l < limit)
            return length;
    // Draws from 161970 up share the first class's length.
    return 5;
}

std::int32_t samplesToCountdown (double samples)
{
    // Clamping comes before the cast, since converting an infinite or oversized double to an
    // integer is undefined.
    constexpr double longest = std::numeric_limits<std::int32_t>::max();
    return (std::int32_t) std::floor (std::clamp (samples, 0.0, longest));
}
} // namespace

void CrackleGenerator::prepare (double fs)
{
    sampleRate = fs;
    shaper.coefficients = BiquadDesign::shapingLowPass (15000.0 / fs);
}

double CrackleGenerator::process (double halfWidth, double radius)
{
    // Tested before the decrement: a countdown of 3 gives three silent samples and fires on the
    // fourth.
    const auto c0 = countdown--;
    double impulse = 0.0;
    if (c0 <= 0)
    {
        const auto event = drawEvent (halfWidth, radius);
        countdown = event.countdown;
        impulse = event.impulse;
    }
    return shaper.process (impulse);
}

double CrackleGenerator::density (double halfWidth) const
{
    // From 60 µm up the density stays at 0.55 * amount; at zero width it is the full amount.
    const double u = std::min (std::abs (halfWidth), 6.0e-5) / 6.0e-5;
    return amount * ((1.0 - u) * 0.45 + 0.55);
}

double CrackleGenerator::eventRate (double halfWidth, double radius) const
{
    // 0.05 / 0.134 equals the constant, so the factor is continuous at 5 cm; it stops growing at
    // 15 cm.
    const double g = radius < 0.05 ? 0.373134328358209 : std::min (radius, 0.15) / 0.134;
    const double q = g * rpm / 33.333333333333336 * density (halfWidth);
    const double h = profileFor (pickupType).eventsPerSecond;
    // For type 2, q = 0.1 gives 0.05 * 516 + 51.6 = 77.4 events per second. The floor keeps
    // drawEvent()'s divisor positive.
    return std::max (0.2, (q - 0.05) * h * 10.0 + h);
}

CrackleGenerator::Event CrackleGenerator::drawEvent (double halfWidth, double radius)
{
    Event event;
    // A draw of exactly 0 waits as long as a countdown can.
    event.countdown = samplesToCountdown (std::log (clickState.unit()) * (-1.0 / eventRate (halfWidth, radius)) * sampleRate);

    // The draws from clickState follow a fixed order; moving one changes the whole sequence.
    const double length = sampleRate * lengthClass (clickState.stepUnmasked() % 166971u) / 96000.0;
    const double fn = (0.5 + 0.5 * clickState.unit()) / (length * std::sqrt (3.0));
    shaper.coefficients = BiquadDesign::shapingLowPass (fn);
    // Grows with length, so the impulse gets larger as the corner gets lower.
    const double norm = length * std::exp (std::sqrt (3.0) * M_PI / 6.0) / (2.0 * M_PI);

    const auto& profile = profileFor (pickupType);
    const double d = density (halfWidth);
    // Type 2 at d = 0.1 gives h0 = 0.714 and h0 + h1 = 0.857, so u = 0.8 picks class 1. Negative
    // draws land in class 0.
    const double h0 = d * profile.dense[0] + (1.0 - d) * profile.sparse[0];
    const double h1 = d * profile.dense[1] + (1.0 - d) * profile.sparse[1];
    const double u = clickState.signedUnit();
    event.levelClass = h0 > u ? 0 : (h0 + h1 > u ? 1 : 2);

    const double levelDb = profile.meanDb[event.levelClass] + profile.spreadDb[event.levelClass] * gaussian();
    event.impulse = std::pow (10.0, levelDb / 20.0) * norm;
    return event;
}

// Polar method; the second value of each pair is kept for the next call.
double CrackleGenerator::gaussian()
{
    if (hasCachedGauss)
    {
        hasCachedGauss = false;
        return cachedGauss;
    }
    double g1 = 0.0, g2 = 0.0, rho = 0.0;
    // Retries points outside the unit circle, and the origin, where the logarithm and division
    // fail. Its own generator keeps retries from shifting clickState.
    do
    {
        g1 = 2.0 * gaussState.stepMasked() / 2147483647.0 - 1.0;
        g2 = 2.0 * (std::int32_t) gaussState.stepUnmasked() / 2147483647.0 - 1.0;
        rho = g1 * g1 + g2 * g2;
    } while (rho <= 0.0 || rho > 1.0);
    const double f = std::sqrt (-2.0 * std::log (rho) / rho);
    cachedGauss = g1 * f;
    hasCachedGauss = true;
    return g2 * f;
}
