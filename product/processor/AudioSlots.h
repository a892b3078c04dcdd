#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

#include <juce_core/juce_core.h>

// Statistics of the audio played over one coarse point.
struct AudioSlotRecord
{
    enum Field
    {
        minMid,
        maxMid,
        maxSide,
        minSide,
        riseMid,
        riseSide,
        numFields
    };

    std::array<float, numFields> values {};

    float operator[] (int field) const noexcept { return values[(std::size_t) field]; }
    float& operator[] (int field) noexcept { return values[(std::size_t) field]; }
};

// The coarse input of one disc side: one record per point with its bits, and running
// sums over the points that hold played audio. Not thread-safe by itself: the owning
// set guards it with its input mutex (the two flags are atomic).
class AudioSlots
{
public:
    AudioSlots() = default;
    AudioSlots (const AudioSlots& other) { *this = other; }
    AudioSlots& operator= (const AudioSlots& other);

    // Re-sizes to n points, all empty, every bit clear.
    void reset (int n);
    // Keeps the first n points (dropping later ones from the sums); new points are empty.
    void resize (int n);

    // Stores a point's record; an existing record that differs by at most 2^-10 in every
    // field stays. Marks the point touched. Points outside the input and non-finite
    // records are ignored.
    void store (int point, const AudioSlotRecord& record);

    // Mean of each field over the filled points; all zero when none is filled.
    std::array<double, AudioSlotRecord::numFields> meanRecord() const noexcept;

    // The "audio_slots_v1" block: 24 bytes (six little-endian floats) per point up to the
    // last filled one; a point without played audio among them is six -1.0 values.
    juce::MemoryBlock toBlock() const;
    // Replaces every record from such a block (records beyond the point count and a
    // trailing partial record are ignored, points beyond the block are empty). A block
    // holding a non-finite value is refused and changes nothing.
    bool loadBlock (const juce::MemoryBlock& block);

    int pointCount() const noexcept { return count; }
    const AudioSlotRecord& record (int point) const noexcept { return records[(std::size_t) point]; }
    bool isFilled (int point) const noexcept { return filled[(std::size_t) point]; }
    bool isTouched (int point) const noexcept { return touched[(std::size_t) point]; }
    bool isInMarkerGap (int point) const noexcept { return markerGap[(std::size_t) point]; }
    int filledCount() const noexcept { return recordCount; }

    // Every point empty and not touched; the marker gaps stay.
    void clearRecords();
    // Forgets which points were played since the marks were last cleared.
    void clearTouched();

    void clearMarkerGaps();
    // Sets the gap bits of points first .. last (inclusive), clamped to the input.
    void setMarkerGap (double first, double last);

    std::atomic<bool> changed { false };        // differs from what the newest model was computed from
    std::atomic<bool> touchedChanged { false }; // a point was played for the first time

private:
    void addToSums (const AudioSlotRecord& r, double sign) noexcept;

    std::vector<AudioSlotRecord> records;
    std::vector<bool> filled, touched, markerGap;
    std::array<double, AudioSlotRecord::numFields> sums {};
    int count = 0, recordCount = 0;
};
