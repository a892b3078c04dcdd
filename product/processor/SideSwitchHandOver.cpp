#include "product/processor/SideSwitchHandOver.h"

void SideSwitchHandOver::publish() noexcept
{
    prepared.back().finishedSwitches = finished;
    switchable = prepared.back().count > 0;
    prepared.publish();
}
