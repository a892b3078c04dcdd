/*
 * Tabulates three curves over one disc revolution, each a sum of eight sine harmonics, and sizes
 * the delay line and smoothing filter that go with them. Everything is derived from sampleRate and
 * rpm, so both must be set before prepare() runs.
 */
#include "engine/playback/UnevennessProfiles.h"

#include <cmath>

#include "engine/dsp/BiquadDesigns.h"

namespace
{
struct Harmonic
{
    double amplitude, phase;
};

// Eight harmonics of the revolution per profile.
constexpr Harmonic harmonics[3][8] = {
    { { 621.398, 2.18 }, { 382.901, 1.069 }, { 305.361, 0.415 }, { 187.913, 2.857 }, { 70.346, 3.13 }, { 220.997, -3.133 }, { 97.368, 1.319 }, { 84.622, 1.281 } },
    { { 2288.0, 2.922 }, { 642.856, -2.635 }, { 433.217, 0.801 }, { 177.187, -0.082 }, { 64.243, 0.167 }, { 172.118, -2.506 }, { 131.612, -0.421 }, { 118.067, -2.352 } },
    { { 1.852926, 2.44 }, { 0.648735, 1.559 }, { 0.047432, -1.102 }, { 0.068646, 0.648 }, { 0.007706, 2.2 }, { 0.008299, 0.901 }, { 0.03764, 0.935 }, { 1.332155, 2.463 } },
};

// The factor fs turns a time into frames, so an offset lasts equally long at every sample rate.
double profileScale (int profile, double fs)
{
    if (profile == 2)
        return 0.01 * 0.10000000000000009 * 0.0084 * fs;
    const double gainDb = profile == 0 ? 17.11 : 16.93;
    return std::pow (2.0, -15.0) * 0.01 * 0.0996060551522786 * std::pow (10.0, gainDb / 20.0) * fs;
}
} // namespace

void UnevennessProfiles::prepare()
{
    // Rounded to whole frames: at 44100 Hz, 30.87 gives 31, and the line's 63 frames leave 31 on
    // either side of the centre.
    halfWindow = (std::int32_t) std::floor (0.0006999999999999229 * sampleRate + 0.5);
    delay.resize ((std::uint32_t) (2 * halfWindow + 1), 0.0, 0.0, 0.0, 0.0);

    const auto count = (std::size_t) std::floor (sampleRate / 1000.0 * 60.0 / rpm + 0.5);
    // A faster disc or lower rate shortens the tables, so a position past the new end starts over.
    if ((std::size_t) position >= count)
        position = 0;

    const double omega = 2.0 * M_PI * rpm / 60.0;
    for (int k = 0; k < 3; ++k)
    {
        auto& profile = profiles[(std::size_t) k];
        profile.resize (count);
        const double scale = profileScale (k, sampleRate);
        for (std::size_t j = 0; j < count; ++j)
        {
            const double t = j * 1000.0 / sampleRate;
            double sum = 0.0;
            for (int h = 0; h < 8; ++h)
                sum += harmonics[k][h].amplitude * std::sin ((h + 1) * omega * t + harmonics[k][h].phase);
            profile[j] = sum * scale;
        }
    }
    // Sixteen times the revolution rate, twice the highest harmonic, as a fraction of the sample
    // rate.
    shaping = BiquadDesign::shapingLowPass (16.0 * rpm / 60.0 / sampleRate);
}
