/*
 * Follows one pending hand-over through leave, made, gone and restored, each step under the mutex
 * and valid only after the one before. A newer leave overwrites the pending one. When restored is
 * called by an instance involved, the hand-over ends whether or not values are returned.
 */
#include "framework/core/Lv2ValueHandOver.h"

#include <utility>

void Lv2ValueHandOver::leave (const void* map, const void* instance, Told told)
{
    const std::lock_guard lock (mutex);
    left = Left { map, instance, nullptr, false, std::move (told) };
}

void Lv2ValueHandOver::made (const void* map, const void* instance)
{
    const std::lock_guard lock (mutex);
    // A second instance made, or one made after the old one went, replaces nothing.
    if (left && left->map == map && left->to == nullptr && ! left->fromGone)
        left->to = instance;
    else
        left.reset();
}

void Lv2ValueHandOver::gone (const void* instance)
{
    const std::lock_guard lock (mutex);
    // The old instance may go only after its replacement was made; in the other order the
    // hand-over is dropped.
    if (left && left->from == instance && left->to != nullptr && ! left->fromGone)
        left->fromGone = true;
    else if (involves (instance))
        left.reset();
}

void Lv2ValueHandOver::calledOutOfTurn (const void* instance)
{
    const std::lock_guard lock (mutex);
    if (involves (instance))
        left.reset();
}

std::optional<std::vector<float>> Lv2ValueHandOver::restored (const void* instance, const juce::String& state)
{
    const std::lock_guard lock (mutex);
    if (! involves (instance))
        return {};
    const auto replaced = left->to == instance && left->fromGone && left->told.state == state;
    auto values = std::move (left->told.values);
    left.reset();
    return replaced ? std::optional (std::move (values)) : std::nullopt;
}

bool Lv2ValueHandOver::involves (const void* instance) const
{
    // Callers already hold the mutex, which is not recursive, so it must not be locked here.
    return left && (left->from == instance || left->to == instance);
}

Lv2ValueHandOver& Lv2ValueHandOver::shared()
{
    static Lv2ValueHandOver handOver;
    return handOver;
}
