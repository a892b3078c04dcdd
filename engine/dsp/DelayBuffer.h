#pragma once

#include "engine/dsp/AlignedBuffer.h"
#include "engine/dsp/StereoFrame.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

// Circular history of Element values on a 16-byte boundary. Writing stores at the write
// index and advances it; the element just before the write index is the newest, the one
// at it the oldest (written length samples ago).
template <typename Element>
class DelayBuffer
{
public:
    std::uint32_t getLength() const noexcept { return length; }
    std::uint32_t getWriteIndex() const noexcept { return writeIndex; }

    // Writes e and returns the value it displaces, e delayed by the length (e itself for
    // a line of length 0).
    Element process (Element e) noexcept
    {
        if (length == 0)
            return e;
        Element& cell = cells[writeIndex];
        const Element oldest = cell;
        cell = e;
        writeIndex = writeIndex + 1 == length ? 0 : writeIndex + 1;
        return oldest;
    }

    // As count calls of process, a run of cells at a time instead of a wrap test per sample.
    void process (Element* samples, int count) noexcept
    {
        if (length == 0)
            return;
        exchangeRuns (count, [samples] (Element* cell, std::uint32_t first, std::uint32_t run) {
            exchange (samples + first, cell, run);
        });
    }

    // Calls f (cells, first, run) for the next n writes a run at a time, first counting from 0
    // and cells being the run's cells oldest first (as nextCells gives them) for f to read and
    // rewrite, then advances past the run. A line of length 0 has no cells: f gets nullptr and
    // all n at once. Nothing happens for n <= 0.
    template <class F>
    void exchangeRuns (int n, F&& f) noexcept
    {
        if (n <= 0)
            return;
        if (length == 0)
        {
            f (static_cast<Element*> (nullptr), 0u, static_cast<std::uint32_t> (n));
            return;
        }
        for (auto done = 0u; done < static_cast<std::uint32_t> (n);)
        {
            std::uint32_t run = static_cast<std::uint32_t> (n) - done;
            Element* cell = nextCells (run);
            f (cell, done, run);
            advance (run);
            done += run;
        }
    }

    // The cells the next writes overwrite, oldest first: at most count of them, fewer where
    // the ring wraps (count becomes the number given). Reading a cell and then storing the
    // new sample in it, for each in turn, followed by advance (count), is count calls of
    // process. Needs a length above 0.
    Element* nextCells (std::uint32_t& count) noexcept
    {
        count = std::min (count, length - writeIndex);
        return &cells[writeIndex];
    }
    void advance (std::uint32_t count) noexcept
    {
        writeIndex += count;
        if (writeIndex == length)
            writeIndex = 0;
    }

    // All the cells in memory order, for a caller that reads cells around a run from
    // nextCells by their index.
    Element* data() noexcept { return cells.data(); }

    // Writes cells first .. first + count - 1 (within the length) with valueAt (0 ..
    // count - 1), leaving the write index: a history can be laid ahead of its reader.
    template <typename ValueAt>
    void writeCells (std::uint32_t first, std::uint32_t count, ValueAt&& valueAt) noexcept
    {
        Element* out = &cells[first];
        for (std::uint32_t i = 0; i < count; ++i)
            out[i] = valueAt (i);
    }

    // Empties the line (write index 0) without zeroing cells that are about to be rewritten.
    void rewind() noexcept
    {
        writeIndex = 0;
        laid = lazyEnd = length;
    }

    // As clear, but a cell is zeroed only when layAhead reaches it, just before process
    // displaces it: a long line costs the caller nothing at once. Until the line has been
    // laid through, every process must follow a layAhead that covers it, and nothing may
    // read the line by age.
    void clearLazily() noexcept
    {
        writeIndex = 0;
        laid = 0;
        lazyEnd = length;
    }

    // Zeroes, after clearLazily or resizeLaidAhead, the cells the next count calls of process
    // displace.
    void layAhead (std::uint32_t count) noexcept
    {
        if (laid < lazyEnd)
            layTo (std::min (lazyEnd, writeIndex + count));
    }

    // As a resize to newLength samples with silence older than the cells kept, for a line
    // whose every process follows a layAhead (as after clearLazily): within the room reserved
    // the silence is zeroed as layAhead reaches it, and only the cells older than the write
    // index move, so a change of length costs no block a line's worth of zeroing or copying.
    void resizeLaidAhead (std::uint32_t newLength)
    {
        if (newLength == length)
            return;
        if (roundedUp (newLength) > cells.size())
        {
            resizeTo (newLength, 0.0, 0.0, Element {});
            return;
        }
        // Cells from the write index to silentEnd are silence, laid or still to be laid;
        // those after it hold the oldest samples.
        std::uint32_t silentEnd = laid < lazyEnd ? lazyEnd : writeIndex;
        if (newLength < length && length - newLength > silentEnd - writeIndex)
        {
            shrinkPastSilence (newLength);
            return;
        }
        Element* const c = cells.data();
        std::memmove (c + silentEnd + newLength - length, c + silentEnd, sizeof (Element) * (length - silentEnd));
        silentEnd = silentEnd + newLength - length;
        length = newLength;
        laid = writeIndex;
        lazyEnd = silentEnd;
        if (writeIndex == length)
            writeIndex = 0;
    }

    // The sample written age writes ago (age 0 = the newest); age < length.
    Element& atAge (std::uint32_t age) noexcept
    {
        const std::uint32_t back = age + 1;
        return cells[writeIndex >= back ? writeIndex - back : writeIndex + length - back];
    }

    // Zeroes every cell and the write index; the length stays.
    void clear() noexcept
    {
        std::fill_n (cells.data(), length, Element {});
        writeIndex = 0;
        laid = lazyEnd = length;
    }

    // Fills every cell with e; the write index becomes 0.
    void fill (Element e) noexcept
    {
        for (std::uint32_t i = 0; i < length; ++i)
            cells[i] = e;
        writeIndex = 0;
        laid = lazyEnd = length;
    }

    // Room for lengths up to samples, so that a resize within it allocates nothing: the line
    // then keeps two blocks of that size and writes each resize into the other. Allocates.
    void reserve (std::uint32_t samples)
    {
        reserved = roundedUp (samples);
        if (cells.size() < reserved)
        {
            layTo (lazyEnd);
            AlignedBuffer<Element, 16> fresh (reserved);
            moveInto (fresh, length, Element {});
        }
        if (spare.size() < reserved)
            spare.allocate (reserved);
    }

protected:
    // New length samples + ceil(seconds * rate), keeping the newest samples (newest at the
    // end, write index 0); cells older than the kept ones get fill. Within the reserved room,
    // or the cells held already when none is reserved, nothing is allocated or freed. A line
    // cleared lazily and not written since stays so when its cells hold the new length and
    // fill is silence: nothing is copied or zeroed.
    // Throws std::bad_alloc and keeps the line as it was when memory runs out.
    void resizeTo (std::uint32_t samples, double seconds, double rate, Element fill)
    {
        const double extra = seconds * rate;
        const auto newLength = samples + (std::isfinite (extra) && extra > 0.0 ? static_cast<std::uint32_t> (std::ceil (extra)) : 0u);
        if (newLength == length)
            return;
        if (length > 0 && laid == 0 && writeIndex == 0 && lazyEnd == length && newLength <= cells.size()
            && isSilent (fill))
        {
            length = lazyEnd = newLength;
            return;
        }

        layTo (lazyEnd); // the kept cells are read below
        if (reserved == 0 && newLength <= cells.size())
        {
            // Kept room: a model prepared again for another disc speed then gives no memory
            // back to the system, which would stall the other threads of the process.
            moveWithin (newLength, fill);
            return;
        }
        AlignedBuffer<Element, 16> fresh;
        if (spare.size() >= roundedUp (newLength))
            fresh.swap (spare);
        else
            fresh.allocate (roundedUp (newLength));
        moveInto (fresh, newLength, fill);
        // The block let go serves the next resize.
        if (reserved > 0 && spare.size() == 0 && fresh.size() >= reserved)
            spare.swap (fresh);
    }

private:
    // The samples never lie in the line's own cells: told so, the compiler moves several
    // at once.
    static void exchange (Element* __restrict samples, Element* __restrict cells, std::uint32_t run) noexcept
    {
#pragma GCC unroll 4
        for (std::uint32_t i = 0; i < run; ++i)
            std::swap (samples[i], cells[i]);
    }

    // The newest min(newLength, length) cells into fresh, newest at the end, the older cells
    // fill; fresh becomes the cells and gets the old ones.
    void moveInto (AlignedBuffer<Element, 16>& fresh, std::uint32_t newLength, Element fill) noexcept
    {
        const std::uint32_t kept = std::min (newLength, length);
        std::uint32_t source = writeIndex == 0 ? length - 1 : writeIndex - 1;
        for (std::uint32_t i = 0; i < newLength; ++i)
        {
            const std::uint32_t destination = newLength - 1 - i;
            if (i < kept)
            {
                fresh[destination] = cells[source];
                source = source == 0 ? length - 1 : source - 1;
            }
            else
            {
                fresh[destination] = fill;
            }
        }
        cells.swap (fresh);
        length = laid = lazyEnd = newLength;
        writeIndex = 0;
    }

    // As moveInto, in the line's own cells: oldest first by a rotation, then the newest
    // min(newLength, length) moved to end at newLength.
    void moveWithin (std::uint32_t newLength, Element fill) noexcept
    {
        Element* const c = cells.data();
        std::rotate (c, c + writeIndex, c + length);
        const std::uint32_t kept = std::min (newLength, length);
        std::memmove (c + newLength - kept, c + length - kept, sizeof (Element) * kept);
        std::fill (c, c + newLength - kept, fill);
        length = laid = lazyEnd = newLength;
        writeIndex = 0;
    }

    // resizeLaidAhead to fewer samples than the silence ahead of the write index holds: the
    // newest newLength cells are kept in place, or moved to the start where they wrap.
    void shrinkPastSilence (std::uint32_t newLength) noexcept
    {
        layTo (lazyEnd);
        Element* const c = cells.data();
        const std::uint32_t dropped = length - newLength;
        if (writeIndex + dropped <= length)
        {
            std::memmove (c + writeIndex, c + writeIndex + dropped, sizeof (Element) * (length - writeIndex - dropped));
        }
        else
        {
            std::memmove (c, c + writeIndex + dropped - length, sizeof (Element) * newLength);
            writeIndex = 0;
        }
        length = laid = lazyEnd = newLength;
        if (writeIndex == length)
            writeIndex = 0;
    }

    static bool isSilent (double e) noexcept { return e == 0.0; }
    static bool isSilent (const StereoFrame& e) noexcept { return e.left == 0.0 && e.right == 0.0; }

    void layTo (std::uint32_t end) noexcept
    {
        for (; laid < end; ++laid)
            cells[laid] = Element {};
    }

    static std::size_t roundedUp (std::uint32_t n) { return (static_cast<std::size_t> (n) + 7) / 8 * 8; }

    AlignedBuffer<Element, 16> cells, spare;
    std::size_t reserved = 0; // the room reserve made, 0 without one
    std::uint32_t length = 0;
    std::uint32_t writeIndex = 0;
    // Cells from laid to lazyEnd wait for layAhead to zero them; none when laid >= lazyEnd.
    std::uint32_t laid = 0, lazyEnd = 0;
};
