/*
 * Keeps up to three entries, best first, spaced more than distance apart while distance stays the
 * same; add() tries an offer against each rank in turn.
 */
#include "engine/dsp/PeakTracker.h"

bool PeakTracker::isNear (const Entry& e, std::int64_t index, std::int64_t distance) noexcept
{
    if (e.isEmpty())
        return false;
    const auto gap = e.index > index ? e.index - index : index - e.index;
    return gap <= distance;
}

void PeakTracker::add (std::int64_t index, std::int64_t distance, double value) noexcept
{
    auto& [first, second, third] = entries;
    const Entry offered { value, index };

    if (first.isEmpty() || isBetter (value, first.value))
    {
        third = second;
        second = first;
        first = offered;
        // Third is tested before second: promoted untested, it could be too near. With distance 10
        // and entries at 100 and 150, an offer at 105 drops 100 and moves 150 up.
        if (isNear (third, index, distance))
            third = {};
        if (isNear (second, index, distance))
        {
            second = third;
            third = {};
        }
        return;
    }
    if (value == first.value)
        return;

    if (second.isEmpty() || isBetter (value, second.value))
    {
        if (isNear (first, index, distance))
            return;
        third = second;
        second = offered;
        if (isNear (third, index, distance))
            third = {};
        return;
    }

    // Nearness to third is not tested, because the offer replaces it.
    if (value == second.value || (! third.isEmpty() && ! isBetter (value, third.value))
        || isNear (first, index, distance) || isNear (second, index, distance))
        return;
    third = offered;
}
