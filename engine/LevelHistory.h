#pragma once

#include "engine/dsp/StereoFrame.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

// A disc side's coarse record of the output level: one slot of peaks and mean squares per
// three seconds of the side's span. Written by the audio thread, saved as "levels_slots_v1".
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

    // One slot per complete slot length of a span of spanSamples from host sample begin;
    // slots that remain keep their data, new ones are empty. Allocates.
    void setRange (std::int64_t spanSamples, std::int64_t begin);

    // Adds an output frame at position e (counted from the side's begin). Accumulation
    // starts only at a slot boundary; a slot is stored once it holds slotLength frames.
    void add (const StereoFrame& x, std::int64_t e) noexcept;

    // 16 bytes per slot: peak left, peak right, mean square left, mean square right as
    // little-endian float32.
    juce::MemoryBlock save() const;

    // Every slot emptied, then filled from the complete records of block in order; records
    // beyond the slot count and a trailing partial record are ignored. The slot count stays.
    // A block holding a non-finite value is refused (false, nothing changed). Allocates.
    bool load (const juce::MemoryBlock& block);
};
