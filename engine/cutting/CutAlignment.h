#pragma once

#include "engine/dsp/DelayLine.h"
#include "engine/dsp/StereoDelayLine.h"

// Delays the dry input, the drive and the half-width to line up with the carved walls,
// which come out of the cutting footprint late by its line length. In variable pitch the
// dry signal for playback is delayed further by the look-ahead, like the drive.
class CutAlignment
{
public:
    void prepare (std::uint32_t footprintLength, std::uint32_t lookAheadLength);

    // Zeroes the input and drive delays and fills the half-width delay with halfWidth.
    void clearState (double halfWidth) noexcept;

    // dry is delayed in place; dryForPlayback receives the delayed dry signal, in variable
    // pitch delayed further by the look-ahead.
    void process (StereoFrame* dry, StereoFrame* dryForPlayback, StereoFrame* drive, double* halfWidth, int n,
                  bool variablePitch) noexcept;

    StereoDelayLine inputAlignDelay, lookAheadDryDelay, driveAlignDelay;
    DelayLine halfWidthAlignDelay;
};
