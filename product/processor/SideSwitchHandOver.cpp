#include "product/processor/SideSwitchHandOver.h"

void SideSwitchHandOver::publish() noexcept
{
    prepared.back().finishedSwitches = finished;
    // With one side the play head can only enter the side already selected.
    switchable = prepared.back().count > 1;
    prepared.publish();
}

double SideSwitchHandOver::Sides::slowestLookAheadRpm (int live, int left, double leftRpm) const noexcept
{
    double slowest = 0.0;
    for (int i = 0; i < count; ++i)
        if (i != live)
            slowest = slowerLookAheadRpm (slowest, i == left ? leftRpm : sides[(std::size_t) i].lookAheadRpm);
    return slowest;
}
