/*
 * Holds the played statistics of one disc side in parallel arrays indexed by point: the record,
 * whether it is filled, whether it was touched, and whether it lies in a marker gap. A change to a
 * filled record goes through the running sums as well, so the mean of the played points costs no
 * pass over them. The changed flag tells the owner that a new model is due, but reset and resize
 * leave raising it to their caller. The same records travel to and from a byte block for saving.
 */
#include "product/processor/AudioSlots.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr std::size_t recordBytes = AudioSlotRecord::numFields * sizeof (float);
constexpr float changeTolerance = 1.0f / 1024.0f;

bool isFinite (const AudioSlotRecord& r)
{
    for (int i = 0; i < AudioSlotRecord::numFields; ++i)
        if (! std::isfinite (r[i]))
            return false;
    return true;
}

// Compares with the record kept, not with the one offered last, so small steps in one direction
// add up until they pass the tolerance and the record is replaced.
bool differs (const AudioSlotRecord& a, const AudioSlotRecord& b)
{
    for (int i = 0; i < AudioSlotRecord::numFields; ++i)
        if (std::abs (a[i] - b[i]) > changeTolerance)
            return true;
    return false;
}

bool isEmptyMark (const AudioSlotRecord& r)
{
    for (int i = 0; i < AudioSlotRecord::numFields; ++i)
        if (r[i] != -1.0f)
            return false;
    return true;
}

// The bytes are copied rather than cast, since the block may not be aligned for floats, and are
// swapped as integers so that a reversed pattern is never handled as a float.
AudioSlotRecord readRecord (const char* bytes)
{
    AudioSlotRecord r;
    for (std::size_t i = 0; i < r.values.size(); ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, bytes + i * sizeof (float), sizeof bits);
        bits = juce::ByteOrder::swapIfBigEndian (bits);
        std::memcpy (&r.values[i], &bits, sizeof bits);
    }
    return r;
}

void writeRecord (char* bytes, const AudioSlotRecord& r)
{
    for (std::size_t i = 0; i < r.values.size(); ++i)
    {
        std::uint32_t bits;
        std::memcpy (&bits, &r.values[i], sizeof bits);
        bits = juce::ByteOrder::swapIfBigEndian (bits);
        std::memcpy (bytes + i * sizeof (float), &bits, sizeof bits);
    }
}
} // namespace

// Written out because atomics cannot be copied. A new member has to be added here too, or copies
// of the input will lack it.
AudioSlots& AudioSlots::operator= (const AudioSlots& other)
{
    records = other.records;
    filled = other.filled;
    touched = other.touched;
    markerGap = other.markerGap;
    sums = other.sums;
    count = other.count;
    recordCount = other.recordCount;
    changed.exchange (other.changed.load());
    touchedChanged.exchange (other.touchedChanged.load());
    return *this;
}

void AudioSlots::reset (int n)
{
    records.assign ((std::size_t) n, {});
    filled.assign ((std::size_t) n, false);
    touched.assign ((std::size_t) n, false);
    markerGap.assign ((std::size_t) n, false);
    sums = {};
    count = n;
    recordCount = 0;
    touchedChanged = false;
}

void AudioSlots::resize (int n)
{
    // Dropped points must leave the sums while their records still exist. When the input grows,
    // this loop does not run.
    for (int p = n; p < count; ++p)
        if (filled[(std::size_t) p])
        {
            addToSums (records[(std::size_t) p], -1.0);
            --recordCount;
        }
    records.resize ((std::size_t) n);
    filled.resize ((std::size_t) n);
    touched.resize ((std::size_t) n);
    markerGap.resize ((std::size_t) n);
    count = n;
}

void AudioSlots::store (int point, const AudioSlotRecord& record)
{
    if (point < 0 || point >= count || ! isFinite (record))
        return;
    const auto p = (std::size_t) point;

    // A record within the tolerance is not stored, so replaying the same audio leaves the sums
    // alone and asks for no new model on this account.
    if (! filled[p] || differs (records[p], record))
    {
        if (filled[p])
            addToSums (records[p], -1.0);
        else
            ++recordCount;
        records[p] = record;
        filled[p] = true;
        addToSums (record, 1.0);
        changed.exchange (true);
    }
    // Kept apart from the record test: a point loaded from a block and played again with equal
    // audio is still newly touched, which alters the segment states.
    if (! touched[p])
    {
        touched[p] = true;
        touchedChanged.exchange (true);
        changed.exchange (true);
    }
}

std::array<double, AudioSlotRecord::numFields> AudioSlots::meanRecord() const noexcept
{
    std::array<double, AudioSlotRecord::numFields> mean {};
    if (recordCount > 0)
        for (std::size_t i = 0; i < mean.size(); ++i)
            mean[i] = sums[i] / recordCount;
    return mean;
}

// With five points of which 0 and 2 are filled, three records are written, 72 bytes, the middle
// one being the empty mark.
juce::MemoryBlock AudioSlots::toBlock() const
{
    // Points after the last filled one are left out: loading reads them as empty.
    auto written = (std::size_t) count;
    while (written > 0 && ! filled[written - 1])
        --written;
    juce::MemoryBlock block (written * recordBytes);
    auto* bytes = static_cast<char*> (block.getData());
    const AudioSlotRecord emptyMark { { -1.0f, -1.0f, -1.0f, -1.0f, -1.0f, -1.0f } };
    for (std::size_t p = 0; p < written; ++p)
        writeRecord (bytes + p * recordBytes, filled[p] ? records[p] : emptyMark);
    return block;
}

bool AudioSlots::loadBlock (const juce::MemoryBlock& block)
{
    // Whole records are counted: a block of 100 bytes holds four, and its last 4 bytes are not
    // read.
    const auto n = std::min ((std::size_t) count, block.getSize() / recordBytes);
    const auto* bytes = static_cast<const char*> (block.getData());
    // Every record is checked before the first one is replaced, so a refused block leaves the
    // input as it was.
    for (std::size_t p = 0; p < n; ++p)
        if (! isFinite (readRecord (bytes + p * recordBytes)))
            return false;

    std::fill (records.begin(), records.end(), AudioSlotRecord {});
    std::fill (filled.begin(), filled.end(), false);
    sums = {};
    recordCount = 0;
    for (std::size_t p = 0; p < n; ++p)
    {
        const auto r = readRecord (bytes + p * recordBytes);
        if (isEmptyMark (r))
            continue;
        records[p] = r;
        filled[p] = true;
        addToSums (r, 1.0);
        ++recordCount;
    }
    // Loaded points count as touched until clearTouched is called.
    touched = filled;
    touchedChanged.exchange (true);
    changed.exchange (true);
    return true;
}

void AudioSlots::clearRecords()
{
    std::fill (records.begin(), records.end(), AudioSlotRecord {});
    std::fill (filled.begin(), filled.end(), false);
    sums = {};
    recordCount = 0;
    clearTouched();
}

void AudioSlots::clearTouched()
{
    std::fill (touched.begin(), touched.end(), false);
    touchedChanged.exchange (false);
    changed.exchange (true);
}

void AudioSlots::clearMarkerGaps()
{
    std::fill (markerGap.begin(), markerGap.end(), false);
}

void AudioSlots::setMarkerGap (double first, double last)
{
    // The negated comparison also turns away a NaN at either end, which would otherwise reach the
    // casts below.
    if (! (first <= last) || last < 0.0 || first >= count)
        return;
    // With 100 points, a gap from -3 to 4 sets points 0 to 4; the + 1 below makes the last point
    // inclusive.
    const auto from = (std::size_t) std::max (0.0, first);
    const auto to = (std::size_t) std::min (last, count - 1.0);
    std::fill (markerGap.begin() + (std::ptrdiff_t) from, markerGap.begin() + (std::ptrdiff_t) to + 1, true);
}

void AudioSlots::addToSums (const AudioSlotRecord& r, double sign) noexcept
{
    for (int i = 0; i < AudioSlotRecord::numFields; ++i)
        sums[(std::size_t) i] += sign * r[i];
}
