/*
 * Gathers output frames into fixed-length slots of peaks and mean squares, and moves the stored
 * slots to and from a byte block. add stores a slot only when its frames all arrived in order; a
 * jump drops the part gathered so far and waits for a slot boundary.
 */
#include "engine/LevelHistory.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::size_t recordBytes = 16;
} // namespace

void LevelHistory::setRange (std::int64_t spanSamples, std::int64_t begin)
{
    const std::int64_t n = slotLength > 0 ? std::max<std::int64_t> (spanSamples, 0) / slotLength : 0;
    slots.resize (static_cast<std::size_t> (n));
    offset = begin;
}

void LevelHistory::add (const StereoFrame& x, std::int64_t e) noexcept
{
    if (slotLength <= 0 || e < 0)
        return;
    const std::int64_t slot = e / slotLength;
    // With slotLength 100, a jump to e = 250 discards the partial slot and sets lastIndex to 199;
    // running on from there, frames are skipped until e = 300 starts slot 3.
    if (e != lastIndex + 1)
    {
        clearAccumulators();
        lastIndex = slot * slotLength - 1;
        if (e != slot * slotLength)
            return;
    }

    sumSq[0] += x.left * x.left;
    sumSq[1] += x.right * x.right;
    peak[0] = std::max (peak[0], std::abs (x.left));
    peak[1] = std::max (peak[1], std::abs (x.right));
    ++count;
    lastIndex = e;

    if (count == slotLength)
    {
        // A full slot beyond the range is dropped, yet the accumulators are still cleared for the
        // next one.
        if (slot < static_cast<std::int64_t> (slots.size()))
            slots[static_cast<std::size_t> (slot)] = { peak[0], peak[1], sumSq[0] / slotLength, sumSq[1] / slotLength };
        sumSq = {};
        peak = {};
        count = 0;
    }
}

juce::MemoryBlock LevelHistory::save() const
{
    juce::MemoryOutputStream out;
    for (const auto& s : slots)
        for (double v : { s.peakLeft, s.peakRight, s.meanSquareLeft, s.meanSquareRight })
            out.writeFloat (static_cast<float> (v));
    return out.getMemoryBlock();
}

bool LevelHistory::load (const juce::MemoryBlock& block)
{
    const std::size_t records = std::min (block.getSize() / recordBytes, slots.size());
    // Filled aside, so that a non-finite value met halfway leaves slots untouched.
    std::vector<Slot> loaded (slots.size());
    juce::MemoryInputStream in (block, false);
    for (std::size_t i = 0; i < records; ++i)
    {
        auto& s = loaded[i];
        for (double* field : { &s.peakLeft, &s.peakRight, &s.meanSquareLeft, &s.meanSquareRight })
        {
            *field = in.readFloat();
            if (! std::isfinite (*field))
                return false;
        }
    }
    slots = std::move (loaded);
    clearAccumulators();
    return true;
}
