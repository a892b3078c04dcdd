#pragma once

#include "engine/cutting/CoarseSet.h"
#include "engine/dsp/StereoFrameBlock.h"
#include "engine/dsp/StereoLanes.h"

#include <cstdint>

// Feeds the selected side's coarse input from the oversampled drive: after a pre-roll of
// latency frames and the pre-emphasis's settling time, each complete point window of
// pre-emphasised (mid, side) frames becomes one record of the side's coarse input.
class CoarseInput
{
public:
    // preRoll: frames after a restart that precede the first real input; settling: frames
    // the pre-emphasis needs before its output is used.
    void prepare (std::int64_t preRoll, std::int64_t settling) noexcept;

    // Starts the warm-up again (after a reset or a seek of the model).
    void restart() noexcept { counter = 0; }

    // Clears a side's gathering state: pre-emphasis history and the point being gathered.
    static void restartWindow (CoarseSet& set) noexcept;

    // Gathers the c frames of block, the first at oversampled position.
    void process (CoarseSet& set, const StereoFrameBlock& block, std::int64_t position);

private:
    // The n filtered (mid, side) frames from r, counted from the side's begin, into the
    // point windows they complete.
    void gather (CoarseSet& set, CoarseSet::PointWindow& window, double spp, std::int64_t r, const StereoLanes* frames, int n);
    static void storeWindow (CoarseSet& set, const CoarseSet::PointWindow& window, int point);

    std::int64_t counter = 0;
    std::int64_t preRoll = 0, settling = 0;
};
