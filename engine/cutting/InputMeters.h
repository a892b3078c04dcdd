#pragma once

#include "engine/dsp/StereoLanes.h"
#include "engine/dsp/FirstOrderFilter.h"
#include "engine/dsp/MovingAverage.h"
#include "engine/dsp/StereoFrame.h"

// The lathe's input meters: stereo correlation over 0.4 s, peak ballistics and average
// level per channel, and the held mid and side levels.
class InputMeters
{
public:
    void prepare (double fs);

    // Refills the correlation windows with the floor and clears the level meters.
    void clearState() noexcept;

    // Meters n frames without changing them.
    void process (const StereoFrame* frames, int n) noexcept;

    // -1 (antiphase) to 1 (identical channels).
    double getCorrelation() const noexcept;
    StereoFrame getPeakLevels() const noexcept { return { peakLeft.y1, peakRight.y1 }; }
    StereoFrame getAverageLevels() const noexcept { return { averageLeft.y1, averageRight.y1 }; }
    // (mid, side)
    StereoFrame getMidSideLevels() const noexcept { return { midHold.held, sideHold.held }; }

    double inputMeterGain = 1.0; // the inverse of the lathe gain
    static constexpr double correlationFloor = 1e-10;

private:
    // The squares of the left and right samples and their product (twice) per lane, one
    // window each.
    BasicMovingAverage<QuadLanes> correlationWindows;
    FirstOrderCoefficients attack, release, average, midSideSmoother, midSideRelease;
    FirstOrderState peakLeft, peakRight, averageLeft, averageRight, midSmoothed, sideSmoothed;
    ReleaseHold midHold, sideHold;
};
