#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/FirstOrderFilter.h"
#include "engine/dsp/StereoBiquadCascade.h"
#include "engine/dsp/StereoFrame.h"
#include "engine/defects/DefectRandom.h"

// Groove wear: noise bursts whose strength follows the groove's acceleration, and a loss
// of high frequencies where the groove is worn. Both channels run in the lanes of one vector
// register through the same operations, each giving bit for bit what it would alone.
class WearModel
{
public:
    // Sizes the acceleration window and designs the filters; the same rate does nothing.
    void prepare (double fs);

    // For every frame of the groove not marked plain, the value to add to it; 0 for the others.
    void process (const StereoFrame* groove, const bool* plain, StereoFrame* wear, int n) noexcept;

    // The next frame starts afresh from its input; the burst filter is silenced.
    void restartAtNextSample() noexcept
    {
        restart = true;
        burstFilter.clearState();
    }

    // Per channel, signed: a negative amount inverts the bursts and disables the blend.
    StereoFrame amount { 1.0, 1.0 };

private:
    // Energy is gathered over a random period, then released as one burst; one per channel.
    struct Burst
    {
        double next (double strength, double fs, double amount) noexcept;

        DefectRandom state;
        std::int32_t counter = 0, period = 0;
        double energy = 0.0;
    };

    class BurstLanes;

    bool restart = false;
    StereoFrame xPrev, vPrev;
    double sampleRate = 0.0;
    std::vector<StereoFrame> accelRing;
    std::int32_t ringIndex = 0;
    double ringInv = 1.0;
    StereoFrame newSum, oldSum;
    std::int32_t sumCounter = 0;
    std::array<Burst, 2> bursts;
    FirstOrderCoefficients lowPass;
    std::array<FirstOrderState, 2> lowPassState;
    StereoBiquadCascade burstFilter { 2 };
};
