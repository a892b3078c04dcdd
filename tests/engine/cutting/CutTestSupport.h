#pragma once

#include "engine/cutting/CutSide.h"
#include "engine/dsp/StereoFrame.h"

#include <cmath>
#include <random>
#include <vector>

namespace enginetest
{
// A disc side at 45 rpm and 48 kHz: one revolution is exactly 64000 samples.
inline CutSide side45At48k()
{
    CutSide side;
    side.outerRadius = 0.1463;
    side.innerRadius = 0.06;
    side.grooveWidth = 65e-6;
    side.land = 12.5e-6;
    side.samplesPerRevolution = 64000.0;
    side.samplesPerPoint = 48000.0 / 195.0;
    side.beginSample = 0;
    side.endSample = 48000 * 600;
    return side;
}

// A seeded programme of groove excursion (metres): a few slowly beating tones and some
// noise, tens of micrometres laterally and less vertically.
inline std::vector<StereoFrame> seededDrive (unsigned seed, int frames, double fs)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<double> phase (0.0, 2.0 * M_PI), unit (-1.0, 1.0);
    const double f[3] = { 55.0, 310.0, 1250.0 }, a[3] = { 30e-6, 8e-6, 2e-6 };
    double p[3][2];
    for (auto& channel : p)
        for (double& v : channel)
            v = phase (generator);
    std::vector<StereoFrame> drive ((std::size_t) frames);
    for (int i = 0; i < frames; ++i)
    {
        const double t = i / fs, swell = 0.6 + 0.4 * std::sin (2.0 * M_PI * 0.7 * t);
        double l = 0.0, r = 0.0;
        for (int k = 0; k < 3; ++k)
        {
            l += a[k] * std::sin (2.0 * M_PI * f[k] * t + p[k][0]);
            r += a[k] * std::sin (2.0 * M_PI * f[k] * t + p[k][1]);
        }
        drive[(std::size_t) i] = { swell * l + 1e-6 * unit (generator), swell * r + 1e-6 * unit (generator) };
    }
    return drive;
}
} // namespace enginetest
