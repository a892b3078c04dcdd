/*
 * Keeps a partial copy of a long groove at two levels: the first point of each block, and the full
 * points of chosen blocks packed one after another. A Need is turned into block flags by
 * blocksFor, and holding builds a new copy with those flagged blocks, copying what is already held
 * and reading the rest through a source. The old copy is never altered, so a failed or stopped
 * read leaves it usable. The block starts are shared between copies, and pointAt falls back on
 * them where a block is not held.
 */
#include "product/microscope/MicroscopeGroove.h"

#include <algorithm>
#include <cmath>

namespace
{
// Reads a run a chunk at a time; asks whether to stop before each chunk once a chunk's
// points were read since it last asked (sinceAsked counts them across runs).
bool readInChunks (const MicroscopeGroove::Source& read, const MicroscopeBuildStop& stop, std::size_t first,
                   std::size_t count, GroovePoint* out, std::size_t& sinceAsked)
{
    constexpr auto chunk = MicroscopeBuildStop::chunkPoints;
    for (std::size_t done = 0; done < count;)
    {
        // The count carries over between runs, so many runs shorter than a chunk still lead to a
        // question.
        if (sinceAsked >= chunk)
        {
            if (stop.now())
                return false;
            sinceAsked = 0;
        }
        // After the reset above sinceAsked is below chunk, so n is at least 1 and the loop
        // advances.
        const auto n = std::min (chunk - sinceAsked, count - done);
        if (! read (first + done, n, out + done))
            return false;
        done += n;
        sinceAsked += n;
    }
    return true;
}
} // namespace

MicroscopeGroove MicroscopeGroove::blockStartsOf (const GroovePoints& points, std::size_t n)
{
    MicroscopeGroove groove;
    groove.count = std::min (n, points.size());
    // Rounds up, so a last block may be partly filled: 33 points give 2 blocks, the second with
    // one point.
    const auto blocks = (groove.count + blockPoints - 1) / blockPoints;
    groove.slots.assign (blocks, notHeld);
    GroovePoints starts;
    starts.reserve (blocks);
    for (std::size_t b = 0; b < blocks; ++b)
        starts.push_back (points[b * blockPoints]);
    groove.starts = std::make_shared<const GroovePoints> (std::move (starts));
    // Measured while all points are at hand; holding passes the value on, since a partial copy
    // could not measure it again.
    groove.turnRate = GrooveRibbonDetail::measureTurnRate (points, groove.count);
    return groove;
}

MicroscopeGroove MicroscopeGroove::whole (GroovePoints points, std::size_t n)
{
    auto groove = blockStartsOf (points, n);
    for (std::size_t b = 0; b < groove.slots.size(); ++b)
        groove.slots[b] = (std::uint32_t) b;
    // Block b's points are already in place b.
    groove.held = std::move (points);
    return groove;
}

MicroscopeGroove MicroscopeGroove::bounded (const GroovePoints& points, std::size_t n, const Need& need, Source source)
{
    auto groove = blockStartsOf (points, n);
    const auto fromPoints = [&points] (std::size_t first, std::size_t count, GroovePoint* out)
    {
        std::copy_n (points.begin() + (std::ptrdiff_t) first, count, out);
        return true;
    };
    // The lambda always returns true, so reading from memory cannot fail.
    groove = *groove.holding (groove.blocksFor (need).needed, fromPoints, {});
    // Set last because holding passes on the source of the copy it starts from, which is still
    // empty above.
    groove.source = std::move (source);
    return groove;
}

std::size_t MicroscopeGroove::heldEnd (std::size_t i) const noexcept
{
    auto b = i / blockPoints;
    // A point that is not held gives an empty run. With blocks 0 and 1 held and block 2 not, point
    // 40 gives 64, or 50 if the groove ends at 50.
    if (slots[b] == notHeld)
        return i;
    while (b < slots.size() && slots[b] != notHeld)
        ++b;
    return std::min (count, b * blockPoints);
}

GroovePoint MicroscopeGroove::pointAt (std::size_t i) const noexcept
{
    if (holds (i))
        return (*this)[i];
    const auto b = i / blockPoints;
    const auto& a = (*starts)[b];
    // The last block has no next start to draw towards, so its first point stands for all of it.
    if (b + 1 >= starts->size())
        return a;
    const auto& z = (*starts)[b + 1];
    const auto t = (double) (i % blockPoints) / (double) blockPoints;
    const auto along = [t] (double from, double to) { return from + t * (to - from); };
    auto turn = z.revolution - a.revolution;
    // Brings the turn into -0.5 to 0.5: from 0.9 to 0.1 the difference -0.8 becomes 0.2, and
    // halfway along the revolution reaches 1.0, which wraps to 0 below.
    turn -= std::floor (turn + 0.5);
    auto revolution = a.revolution + t * turn;
    revolution -= std::floor (revolution);
    return { along (a.innerEdge, z.innerEdge), along (a.outerEdge, z.outerEdge), revolution, along (a.centre, z.centre) };
}

MicroscopeGroove::Blocks MicroscopeGroove::blocksFor (const Need& need) const
{
    Blocks blocks;
    blocks.viewAlone.assign (slots.size(), false);
    markShortSteps (need.detail, blocks.viewAlone);
    markFocusSpans (need, blocks.viewAlone);
    // Copied before the earlier view adds its blocks, so viewAlone stays a subset of needed.
    blocks.needed = blocks.viewAlone;
    if (! (need.before == need.detail))
        markShortSteps (need.before, blocks.needed);
    return blocks;
}

void MicroscopeGroove::markShortSteps (const GrooveRibbonDetail& view, std::vector<bool>& blocks) const
{
    const auto& s = *starts;
    const auto detail = view.withPointsPerRevolution (turnRate);
    // A step may shorten within a block: the step at the next block's start counts too.
    auto shortNext = false;
    // Walks backwards so that the step at the next block's start is known when a block is judged.
    for (auto b = blocks.size(); b-- > 0;)
    {
        const auto shortHere = detail.stepAt (s[b]) < (int) blockPoints;
        if (shortHere || shortNext)
            blocks[b] = true;
        shortNext = shortHere;
    }
}

void MicroscopeGroove::markFocusSpans (const Need& need, std::vector<bool>& blocks) const
{
    if (count == 0)
        return;
    const auto markSpan = [&] (std::size_t centre)
    {
        // The indices are unsigned, so the start is clamped before subtracting. Centre 10 with a
        // span of 40 gives points 0 to 50, which marks blocks 0 and 1.
        const auto first = centre > need.focusSpan ? centre - need.focusSpan : 0;
        const auto end = std::min (count, centre + need.focusSpan + 1);
        for (auto b = first / blockPoints; b * blockPoints < end; ++b)
            blocks[b] = true;
    };
    const auto focus = std::min (need.focus, count - 1);
    markSpan (focus);
    // In the first revolution there is no point one revolution earlier.
    if (focus >= need.revolution)
        markSpan (focus - need.revolution);
    blocks.front() = blocks.back() = true;
}

bool MicroscopeGroove::holdsAll (const std::vector<bool>& blocks) const
{
    // Blocks past the end of the flags count as not asked for; holdsOnly takes them the same way,
    // so there a held one fails.
    for (std::size_t b = 0; b < blocks.size() && b < slots.size(); ++b)
        if (blocks[b] && slots[b] == notHeld)
            return false;
    return true;
}

bool MicroscopeGroove::holdsOnly (const std::vector<bool>& blocks) const
{
    for (std::size_t b = 0; b < slots.size(); ++b)
        if (slots[b] != notHeld && (b >= blocks.size() || ! blocks[b]))
            return false;
    return true;
}

bool MicroscopeGroove::holdsFocus (const Need& need) const noexcept
{
    if (count == 0)
        return true;
    const auto focus = std::min (need.focus, count - 1);
    // The point before may lie in another block: point 64 opens block 2 while 63 ends block 1.
    return holds (focus) && (focus == 0 || holds (focus - 1)) && (focus < need.revolution || holds (focus - need.revolution));
}

std::optional<MicroscopeGroove> MicroscopeGroove::holding (const std::vector<bool>& blocks,
                                                           const MicroscopeBuildStop& stop) const
{
    if (! source)
        return std::nullopt;
    return holding (blocks, source, stop);
}

std::optional<MicroscopeGroove> MicroscopeGroove::holding (const std::vector<bool>& blocks, const Source& read,
                                                           const MicroscopeBuildStop& stop) const
{
    MicroscopeGroove next;
    next.count = count;
    next.starts = starts;
    next.turnRate = turnRate;
    next.source = source;
    next.slots.assign (slots.size(), notHeld);
    // Each held block takes a full blockPoints of room, even a short last one, so a place times
    // blockPoints finds its first point.
    next.held.resize (blockPoints * (std::size_t) std::count (blocks.begin(), blocks.end(), true));

    std::size_t place = 0, sinceAsked = 0;
    for (std::size_t b = 0; b < slots.size();)
    {
        if (! blocks[b])
        {
            ++b;
            continue;
        }
        // A run of blocks in a row: those held are copied, the others read at once.
        auto end = b + 1;
        // The run ends where the flag or the held state changes, so one run is either all copied
        // or all read.
        while (end < slots.size() && blocks[end] && (slots[end] == notHeld) == (slots[b] == notHeld))
            ++end;
        // Cut at count, as the last block may be short and the source must not be asked past the
        // end.
        const auto first = b * blockPoints, points = std::min (count, end * blockPoints) - first;
        if (slots[b] == notHeld && ! readInChunks (read, stop, first, points, next.held.data() + place * blockPoints, sinceAsked))
            return std::nullopt;
        for (; b < end; ++b, ++place)
        {
            if (slots[b] != notHeld)
                std::copy_n (&(*this)[b * blockPoints], std::min (blockPoints, count - b * blockPoints),
                             next.held.data() + place * blockPoints);
            // Places follow block order, so this must advance for read and copied blocks alike.
            next.slots[b] = (std::uint32_t) place;
        }
    }
    return next;
}
