/*
 * Splits one FIR kernel into polyphase branches, scaled by gain, and then checks whether the first
 * branch merely delays its input, in which case its single tap is kept apart as centreTap.
 */
#include "engine/PolyphaseUpsampler.h"

#include <algorithm>
#include <cmath>

PolyphaseUpsampler::PolyphaseUpsampler (const double* kernel, std::uint32_t length, std::uint32_t numPhases, double gain)
    : position (static_cast<int> ((length + std::max (numPhases, 1u) - 1) / std::max (numPhases, 1u))),
      history (firHistoryFrames (static_cast<std::uint32_t> (position))),
      tapsPerBranch (static_cast<std::uint32_t> (position)),
      kernelLength (length)
{
    const std::uint32_t phases = std::max (numPhases, 1u);
    const std::uint32_t longBranches = length % phases;
    branches.reserve (phases);
    std::vector<double> coefficients;
    for (std::uint32_t i = 0; i < phases; ++i)
    {
        // The remainder goes to the first branches: 7 taps over 3 phases give branch 0 taps 0, 3
        // and 6, and the others two each.
        const std::uint32_t count = length / phases + (i < longBranches ? 1 : 0);
        coefficients.resize (count);
        for (std::uint32_t k = 0; k < count; ++k)
            coefficients[k] = kernel[i + k * phases] * gain;
        branches.emplace_back (coefficients.data(), count);
    }
    detectPureDelay();
}

void PolyphaseUpsampler::detectPureDelay()
{
    auto& first = branches.front();
    const std::uint32_t taps = first.getTaps();
    if (taps == 0)
    {
        pureDelay = true;
        centreTap = 0.0;
        return;
    }

    double* c = first.coefficients();
    const std::uint32_t centre = taps / 2;
    // One tap off the centre above 1e-10 rules out a pure delay; smaller ones count as rounding
    // residue and are zeroed below.
    for (std::uint32_t k = 0; k < taps; ++k)
        if (k != centre && std::abs (c[k]) > 1e-10)
            return;

    pureDelay = true;
    centreTap = c[centre];
    for (std::uint32_t k = 0; k < taps; ++k)
        if (std::abs (c[k]) < 1e-10)
            c[k] = 0.0;
}
