#include "product/processor/SideSwitchHandOver.h"

void SideSwitchHandOver::publish() noexcept
{
    prepared.back().finishedSwitches = finished;
    // With one side the play head can only enter the side already selected.
    switchable = prepared.back().count > 1;
    prepared.publish();
}
