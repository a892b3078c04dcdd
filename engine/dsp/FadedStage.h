#pragma once

#include <algorithm>

#include "engine/dsp/Crossfade.h"
#include "engine/dsp/StereoDelayLine.h"

// The dry path of a stage that fades in and out: dry takes the block delayed by the
// stage's latency, and while the stage is faded out the block becomes that dry signal.
// Returns whether the stage has to run (and then mix its output with dry).
inline bool runsBesideDryPath (StereoDelayLine& dryDelay, const Crossfade& fade, StereoFrame* x, int count,
                               StereoFrame* dry) noexcept
{
    std::copy_n (x, count, dry);
    dryDelay.process (dry, count);
    if (! fade.isFullyOff())
        return true;
    std::copy_n (dry, count, x);
    return false;
}
