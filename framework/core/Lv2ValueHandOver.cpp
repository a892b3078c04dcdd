#include "framework/core/Lv2ValueHandOver.h"

#include <utility>

void Lv2ValueHandOver::leave (const void* map, const void* instance, Told told)
{
    const std::lock_guard lock (mutex);
    leftMap = map;
    leftBy = instance;
    left = std::move (told);
}

void Lv2ValueHandOver::forget (const void* instance)
{
    const std::lock_guard lock (mutex);
    if (leftBy != instance)
        return;
    leftBy = nullptr;
    left = {};
}

Lv2ValueHandOver::Told Lv2ValueHandOver::take (const void* map)
{
    const std::lock_guard lock (mutex);
    if (leftBy == nullptr || leftMap != map)
        return {};
    leftBy = nullptr;
    return std::exchange (left, {});
}

Lv2ValueHandOver& Lv2ValueHandOver::shared()
{
    static Lv2ValueHandOver handOver;
    return handOver;
}
