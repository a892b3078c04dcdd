#pragma once

#include "engine/dsp/AlignedBuffer.h"
#include "engine/dsp/StereoFrame.h"

#include <cstdint>

// A stereo delay whose length may change between calls without moving what it holds: every
// frame written is kept for as long as the room reserved, and a new delay only reads from
// further back or nearer. A longer delay so replays the frames just before the ones it
// reads next, never a gap of silence; frames from before the last clear read as silence.
class VariableStereoDelay
{
public:
    // Room for delays up to maximumDelay frames; cleared. Allocates when the room changes.
    void reserve (std::uint32_t maximumDelay);

    // The delay of the frames that follow, at most the room reserved.
    void setDelay (std::uint32_t frames) noexcept;
    std::uint32_t getDelay() const noexcept { return delay; }

    // Everything written so far reads as silence; touches no cell.
    void clear() noexcept { written = 0; }

    // Writes count frames and replaces each with the frame written delay frames before it.
    void process (StereoFrame* x, int count) noexcept;

    // The last count frames written, each as a delay of other frames gives it (at most the
    // room reserved): a second reader of the same input at a delay of its own.
    void readBack (StereoFrame* out, int count, std::uint32_t other) const noexcept;

private:
    AlignedBuffer<StereoFrame, 16> cells; // the room reserved and the frame being written
    std::uint32_t delay = 0, writeIndex = 0;
    std::uint32_t written = 0; // frames written since the last clear, at most the cells
};
