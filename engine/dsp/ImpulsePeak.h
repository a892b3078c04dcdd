#pragma once

#include <cmath>

// Frames from a unit impulse to the largest magnitude of its response, looking at most
// frames far. step takes one input sample and returns one output sample of a filter whose
// state is clear; it is called frames times.
template <typename Step>
int impulsePeakFrame (Step&& step, int frames) noexcept
{
    int peakAt = 0;
    double peak = -1.0;
    for (int i = 0; i < frames; ++i)
        if (const double y = std::abs (step (i == 0 ? 1.0 : 0.0)); y > peak)
        {
            peak = y;
            peakAt = i;
        }
    return peakAt;
}
