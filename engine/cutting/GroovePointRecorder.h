#pragma once

#include "engine/cutting/GrooveBuffer.h"
#include "engine/dsp/StereoFrame.h"

#include <cstdint>

// Records the cut groove's points for the microscope, one per frame, after the warm-up
// that follows every reset (the frames whose walls still come from the filled histories).
class GroovePointRecorder
{
public:
    struct Frames
    {
        const double* radius;
        const double* inner;
        const double* outer;
        const StereoFrame* drive;
        int count;
    };

    struct Placement
    {
        bool manualMode;
        std::int64_t firstPosition; // model position of the block's first frame
        std::uint32_t warmupFrames; // frames to skip after a reset
        double innerRadius;         // of the side; sync-mode points inside it are not kept
        bool cutterLifted;
    };

    void process (GrooveBuffer& buffer, const Frames& frames, const Placement& where) noexcept;

    std::uint32_t warmupCounter = 0;
};
