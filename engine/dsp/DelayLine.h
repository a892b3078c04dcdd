#pragma once

#include "engine/dsp/DelayBuffer.h"

// Mono delay line.
class DelayLine : public DelayBuffer<double>
{
public:
    // Length becomes samples + ceil(seconds * rate); the newest samples are kept and older
    // cells filled with fill.
    void resize (std::uint32_t samples, double seconds, double rate, double fill)
    {
        resizeTo (samples, seconds, rate, fill);
    }
};
