/*
 * Ring buffer of stereo frames in which the delay moves only the read position. process advances
 * the write index and the count of valid frames; readBack then uses both to read the same input at
 * another delay, changing nothing. Cells not written since the last clear are never output, so
 * stale contents do no harm.
 */
#include "engine/dsp/VariableStereoDelay.h"

#include <algorithm>

void VariableStereoDelay::reserve (std::uint32_t maximumDelay)
{
    // One cell more than the longest delay, because process writes the current frame before it
    // reads.
    const std::size_t size = std::size_t { maximumDelay } + 1;
    if (cells.size() != size)
        cells.allocate (size);
    delay = std::min (delay, maximumDelay);
    writeIndex = 0;
    clear();
}

void VariableStereoDelay::setDelay (std::uint32_t frames) noexcept
{
    delay = cells.size() > 0 ? std::min (frames, static_cast<std::uint32_t> (cells.size() - 1)) : 0;
}

void VariableStereoDelay::process (StereoFrame* x, int count) noexcept
{
    const auto size = static_cast<std::uint32_t> (cells.size());
    if (size == 0)
        return;
    for (int i = 0; i < count; ++i)
    {
        cells[writeIndex] = x[i];
        written = std::min (written + 1, size);
        // With 5 cells, writeIndex 1 and delay 3, this wraps to cell 3.
        const std::uint32_t read = writeIndex >= delay ? writeIndex - delay : writeIndex + size - delay;
        x[i] = delay < written ? cells[read] : StereoFrame {};
        writeIndex = writeIndex + 1 == size ? 0 : writeIndex + 1;
    }
}

void VariableStereoDelay::readBack (StereoFrame* out, int count, std::uint32_t other) const noexcept
{
    const auto size = static_cast<std::uint32_t> (cells.size());
    if (size == 0 || count <= 0)
    {
        std::fill_n (out, std::max (count, 0), StereoFrame {});
        return;
    }
    other = std::min (other, size - 1);
    for (int i = 0; i < count; ++i)
    {
        // Frame i was written back frames ago; the reader takes the one other frames before it.
        const auto back = static_cast<std::uint32_t> (count - i) + other;
        // writeIndex is the next cell to write, so the newest frame lies 1 back; back equal to
        // size wraps to writeIndex itself, the oldest cell.
        out[i] = back <= written && back <= size ? cells[(writeIndex + size - back % size) % size] : StereoFrame {};
    }
}
