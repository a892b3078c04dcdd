#include "product/processor/SideSwitchHandOver.h"

void SideSwitchHandOver::publish() noexcept
{
    prepared.back().finishedSwitches = finished;
    prepared.publish();
}
