#include "engine/defects/WearModel.h"

#include <algorithm>
#include <cmath>

void WearModel::prepare (double fs)
{
    if (fs == sampleRate)
        return;
    sampleRate = fs;

    // At least one cell: a rate so low that the window rounds to nothing still averages.
    const auto n = std::max<std::int32_t> (1, (std::int32_t) std::floor (6.0 * fs / 44100.0 + 0.5));
    accelRing.resize ((std::size_t) n);
    ringInv = 1.0 / n;
    if (ringIndex >= n)
        ringIndex = 0;

    lowPass.design (0.442947 / std::sqrt ((double) n * n - 1.0));

    burstFilter.resizeKeepingState (2);
    burstFilter.sections[0].coefficients = BiquadDesign::withGain (BiquadDesign::shapingLowPass (15000.0 / fs), 5.141890467449263e-10);
    burstFilter.sections[1].coefficients = BiquadDesign::highShelf (1200.0 / fs, BiquadDesign::shelfAmplitude (-16.0), 1.4);
}

double WearModel::process (double x)
{
    const double scaled = x * 5.890486225480861; // 15 pi / 8
    const double d = meanAcceleration (acceleration (scaled));
    const double b = burst (burstStrength (d));
    const double y = lowPass.process (scaled);
    return blend (d, y, scaled) + burstFilter.process (b);
}

// Second difference of the input; 0 on the first sample after a restart.
double WearModel::acceleration (double x)
{
    if (restart)
    {
        lowPass.y1 = (lowPass.b0 + lowPass.b1) * x / (1.0 - lowPass.c);
        lowPass.x1 = x;
        xPrev = x;
        vPrev = 0.0;
        std::fill (accelRing.begin(), accelRing.end(), 0.0);
        ringIndex = 0;
        oldSum = newSum = 0.0;
        sumCounter = 0;
        restart = false;
        return 0.0;
    }
    const double v = (x - xPrev) * sampleRate;
    xPrev = x;
    const double a = (v - vPrev) * sampleRate;
    vPrev = v;
    return a;
}

// Mean of the last n accelerations. The running sum restarts every n samples so that
// rounding errors cannot accumulate.
double WearModel::meanAcceleration (double a)
{
    if (accelRing.empty())
        return 0.0;
    newSum += a;
    oldSum -= accelRing[(std::size_t) ringIndex];
    accelRing[(std::size_t) ringIndex] = a;
    if (++ringIndex == (std::int32_t) accelRing.size())
        ringIndex = 0;
    if (++sumCounter == (std::int32_t) accelRing.size())
    {
        sumCounter = 0;
        oldSum = newSum;
        newSum = 0.0;
    }
    return (oldSum + newSum) * ringInv;
}

double WearModel::burstStrength (double d)
{
    if (d >= 0.0)
        return d <= 628.0 ? d * d * 0.0020284798571950182 : 800.0;
    return d >= -150.0 ? 0.0 : std::min (1200.0, -0.6 * d - 90.0);
}

// Energy is gathered over a random period, then released as one burst.
double WearModel::burst (double strength)
{
    if (burstCounter < burstPeriod)
    {
        ++burstCounter;
        burstEnergy += strength * strength;
        return 0.0;
    }
    const double value = burstPeriod == 0 ? 0.0
                                          : sampleRate / 44100.0 * std::sqrt (burstEnergy / burstPeriod) * amount * 50.0;
    // The period is below 10 ms; at rates under 100 Hz that rounds to no period at all.
    const auto longest = (std::uint32_t) (sampleRate * 0.01);
    const auto s = state.stepMasked();
    burstPeriod = longest > 0 ? (std::int32_t) (s % longest) : 0;
    burstCounter = 0;
    burstEnergy = 0.0;
    return value;
}

// Worn walls lose high frequencies where the acceleration is small.
double WearModel::blend (double d, double lowPassed, double x) const
{
    double m = 1.0;
    if (d >= -110.0 && d < 0.0)
        m = std::abs (d / -110.0) * 0.15 + 0.85;
    else if (d >= 0.0 && d <= 80.0)
        m = std::abs (d / 80.0) * 0.15 + 0.85;
    const double r = 1.0 - (1.0 - m) * amount;
    return r < 1.0 ? lowPassed * (1.0 - r) + x * r - x : 0.0;
}
