#pragma once

#include "engine/dsp/DelayBuffer.h"
#include "engine/dsp/StereoFrame.h"

// Delay line of (left, right) pairs.
class StereoDelayLine : public DelayBuffer<StereoFrame>
{
public:
    // Length becomes samples + ceil(seconds * rate); the newest pairs are kept and older
    // cells filled with (fillLeft, fillRight).
    void resize (std::uint32_t samples, double seconds, double rate, double fillLeft, double fillRight)
    {
        resizeTo (samples, seconds, rate, { fillLeft, fillRight });
    }
};
