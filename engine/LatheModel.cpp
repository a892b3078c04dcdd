#include "engine/LatheModel.h"

#include <algorithm>
#include <cmath>

namespace
{
// The tracers' histories and the footprint's lines are sized for this speed.
constexpr double slowestRpm = 16.666666666666668;
} // namespace

LatheModel::LatheModel()
{
    pickupFilterBank.connectGenerators (crackleL, crackleR, clicksL, clicksR);
}

void LatheModel::prepare (int newSeed, double rate)
{
    seed = newSeed;
    sampleRate = rate;
}

void LatheModel::reset()
{
    // Nothing runs yet: the simulation blocks clear their state here as they join.
}

int LatheModel::getLookAheadLength() const noexcept
{
    return static_cast<int> (std::ceil (revolutionFraction * 60.0 / rpm * sampleRate));
}

void LatheModel::applyDiscSpeed (double discRpm)
{
    const double floored = std::max (slowestRpm, discRpm);
    pickupFilterBank.tracerL.setRpm (floored);
    pickupFilterBank.tracerR.setRpm (floored);

    if (discRpm != unevenness.rpm)
    {
        unevenness.rpm = discRpm;
        unevenness.prepare();
    }

    crackleL.rpm = crackleR.rpm = discRpm;
    clicksL.rpm = clicksR.rpm = discRpm;
    pickupFilterBank.rpm = discRpm;
    pickupFilterBank.design();

    grooveFootprint.setDiscSpeed (discRpm);

    if (discRpm != grooveBuffer.rpm)
    {
        grooveBuffer.rpm = discRpm;
        grooveBuffer.setSampleRate (grooveBuffer.sampleRate);
        grooveBuffer.emptyRecording();
    }
}
