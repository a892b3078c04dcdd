#pragma once

#include "engine/dsp/StereoFrame.h"
#include "engine/dsp/SubBlock.h"

#include <array>
#include <cstdint>

// One sub-block of the engine at the oversampled rate, processed in place. One frame more
// than a sub-block holds, so that a stage may look one frame ahead.
struct StereoFrameBlock
{
    std::array<StereoFrame, maxSubBlockFrames + 1> frames {};
    std::int32_t count = 0;

    StereoFrame& operator[] (int i) noexcept { return frames[static_cast<std::size_t> (i)]; }
    const StereoFrame& operator[] (int i) const noexcept { return frames[static_cast<std::size_t> (i)]; }
};
