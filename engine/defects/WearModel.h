#pragma once

#include <cstdint>
#include <vector>

#include "engine/dsp/BiquadCascade.h"
#include "engine/dsp/BiquadDesigns.h"
#include "engine/defects/DefectRandom.h"

// Groove wear: noise bursts whose strength follows the groove's acceleration, and a loss
// of high frequencies where the groove is worn. One model per channel.
class WearModel
{
public:
    // Sizes the acceleration window and designs the filters; the same rate does nothing.
    void prepare (double fs);

    // The value to add to the channel's groove signal x.
    double process (double x);

    // The next process call starts afresh from its input; the burst filter is silenced.
    void restartAtNextSample() noexcept
    {
        restart = true;
        burstFilter.clearState();
    }

    // Signed: a negative amount inverts the bursts and disables the blend.
    double amount = 1.0;

private:
    double acceleration (double x);
    double meanAcceleration (double a);
    static double burstStrength (double meanAccel);
    double burst (double strength);
    double blend (double meanAccel, double lowPassed, double x) const;

    bool restart = false;
    double xPrev = 0.0, vPrev = 0.0;
    double sampleRate = 0.0;
    std::vector<double> accelRing;
    std::int32_t ringIndex = 0;
    double ringInv = 1.0;
    double newSum = 0.0, oldSum = 0.0;
    std::int32_t sumCounter = 0;
    DefectRandom state;
    std::int32_t burstCounter = 0, burstPeriod = 0;
    double burstEnergy = 0.0;
    FirstOrderLowPass lowPass;
    BiquadCascade burstFilter { 1 };
};
