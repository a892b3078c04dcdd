#pragma once

#include <array>
#include <cstdint>
#include <vector>

// A disc side's coarse record of the output level: one slot of peaks and mean squares per
// three seconds of the side's span.
struct LevelHistory
{
    struct Slot
    {
        double peakLeft = -1.0, peakRight = -1.0, meanSquareLeft = -1.0, meanSquareRight = -1.0;
    };

    std::int64_t lastIndex = -1;     // position of the last frame added; -1 when none
    std::array<double, 2> sumSq {};  // running sums of squares of the slot being filled
    std::int32_t count = 0;          // frames added to the slot being filled
    std::int32_t slotLength = 0;     // frames per slot, three seconds at the host rate
    std::array<double, 2> peak {};   // running maxima of the slot being filled
    std::vector<Slot> slots;         // -1 in every field: no data
    std::int64_t offset = 0;         // host sample of the side's begin

    // Forgets the slot being filled (the stored slots stay).
    void clearAccumulators() noexcept
    {
        lastIndex = -1;
        sumSq = {};
        peak = {};
        count = 0;
    }
};
