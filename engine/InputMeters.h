#pragma once

#include "engine/MeterFilters.h"
#include "engine/MovingAverage.h"
#include "engine/StereoFrameBlock.h"

// The lathe's input meters: stereo correlation over 0.4 s, peak ballistics and average
// level of the input (scaled back by the lathe gain), and the held mid and side levels.
class InputMeters
{
public:
    // Smallest magnitude a sample takes in the correlation: silence reads 1e-10, not 0/0.
    static constexpr double correlationFloor = 1e-10;

    // Windows and smoothing for rate fs. Allocates.
    void prepare (double fs);
    void reset() noexcept;

    // Meters the block without changing it.
    void process (const StereoFrameBlock& block) noexcept;

    double correlation() const noexcept;
    StereoFrame ballisticsLevels() const noexcept { return { ballistics[0].y, ballistics[1].y }; }
    StereoFrame averageLevels() const noexcept { return { average[0].y, average[1].y }; }
    StereoFrame heldMidSide() const noexcept { return { hold[0].held, hold[1].held }; }

    double inputMeterGain = 1.0; // the inverse of the lathe gain

private:
    // Peak follower with a fast attack set and a slow release set sharing one history.
    struct Ballistics
    {
        double fPrev = 0.0, y = 0.0;
        double process (const FirstOrderCoefficients& attack, const FirstOrderCoefficients& release, double f) noexcept;
    };

    // Holds the peak of a smoothed level and lets it fall with the release set.
    struct Hold
    {
        double yPrev = 0.0, held = 0.0;
        void process (const FirstOrderCoefficients& release, double y) noexcept;
    };

    void meterCorrelation (const StereoFrameBlock& block) noexcept;
    void meterLevels (const StereoFrameBlock& block) noexcept;
    void meterMidSide (const StereoFrameBlock& block) noexcept;

    MovingAverage squaresLeft, squaresRight, products;
    FirstOrderCoefficients attack, release, averageSet, smootherSet, holdSet;
    double inputScale = 1.0;
    Ballistics ballistics[2];
    FirstOrderFilter average[2];
    FirstOrderFilter smoother[2];
    Hold hold[2];
};
