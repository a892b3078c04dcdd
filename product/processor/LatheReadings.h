#pragma once

#include "engine/dsp/StereoFrame.h"

// The values an open editor reads every frame that only the render call changes: it
// publishes them at the end of each call, and a read takes them without the callback lock.
struct LatheReadings
{
    StereoFrame midSideLevels, peakLevels, averageLevels, outputPeak, velocity, headCurrent;
    double correlation = 0.0, width = 0.0, thd = 0.0, snr = 0.0, pitchDistance = 0.0, previewFill = 0.0;
    bool bypassed = false;
};
