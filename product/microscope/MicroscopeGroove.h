#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/cutting/GrooveBuffer.h"
#include "product/microscope/GrooveRibbonDetail.h"
#include "product/microscope/MicroscopeBuildStop.h"

// The microscope's own copy of the groove, in blocks of blockPoints points: the first point
// of every block, and every point of the blocks it holds. Holding only what the view shows
// in detail, and reading the rest again from where the groove came when the view moves
// there, keeps the copy as large as the view rather than as long as the groove.
class MicroscopeGroove
{
public:
    static constexpr std::size_t blockPoints = 32;

    // Copies points [first, first + count) of the groove into out; false when they can no
    // longer be had. Called on the thread that builds the ribbon.
    using Source = std::function<bool (std::size_t first, std::size_t count, GroovePoint* out)>;

    // The points the view needs in full: those its ribbon shows point by point in the view
    // and in the view it glides from, and a span of focusSpan points each side of the
    // focused point and of the point a revolution before it (the land is measured across it).
    struct Need
    {
        GrooveRibbonDetail detail, before;
        std::size_t focus = 0, focusSpan = 0, revolution = 0;
    };

    MicroscopeGroove() = default;
    // All of the first count points (at most points.size()), every block held.
    static MicroscopeGroove whole (GroovePoints points, std::size_t count);
    // The first count points as far as need asks, read from points; the rest from source.
    static MicroscopeGroove bounded (const GroovePoints& points, std::size_t count, const Need& need, Source source);

    std::size_t size() const noexcept { return count; }
    bool holds (std::size_t i) const noexcept { return slots[i / blockPoints] != notHeld; }
    // The end of the run of held blocks that point i lies in (at most size()).
    std::size_t heldEnd (std::size_t i) const noexcept;
    // Point i, which must be held.
    const GroovePoint& operator[] (std::size_t i) const noexcept
    {
        return held[(std::size_t) slots[i / blockPoints] * blockPoints + i % blockPoints];
    }
    // Point i where it is held, else drawn straight between the first points of its block
    // and of the next (the turn the short way round).
    GroovePoint pointAt (std::size_t i) const noexcept;
    const GroovePoints& blockStarts() const noexcept { return *starts; }
    // Points per revolution measured on all the points (GrooveRibbonDetail::measureTurnRate).
    double measuredPointsPerRevolution() const noexcept { return turnRate; }

    // The blocks need asks for: those where a ribbon step is shorter than a block in the
    // view or in the view it glides from, the focus spans and the two ends; and of them
    // those the view alone asks for.
    struct Blocks
    {
        std::vector<bool> needed, viewAlone;
    };
    Blocks blocksFor (const Need& need) const;
    bool holdsAll (const std::vector<bool>& blocks) const;
    // Whether every block held is one of blocks.
    bool holdsOnly (const std::vector<bool>& blocks) const;
    // Whether the focused point, the one before and the one a revolution before are held.
    bool holdsFocus (const Need& need) const noexcept;
    // Whether blocks not held can be read (a whole groove has nothing more to read).
    bool readsMore() const noexcept { return (bool) source; }
    // This groove holding exactly the blocks asked for, those not held yet read from its
    // source a chunk at a time; nothing when a read fails, there is no source or it stopped.
    std::optional<MicroscopeGroove> holding (const std::vector<bool>& blocks, const MicroscopeBuildStop& stop = {}) const;
    // The bytes of points held.
    std::size_t bytesHeld() const noexcept { return (held.size() + starts->size()) * sizeof (GroovePoint); }

private:
    static constexpr std::uint32_t notHeld = 0xffffffffu;

    static MicroscopeGroove blockStartsOf (const GroovePoints& points, std::size_t count);
    // Marks the blocks where a step of view is shorter than a block.
    void markShortSteps (const GrooveRibbonDetail& view, std::vector<bool>& blocks) const;
    void markFocusSpans (const Need& need, std::vector<bool>& blocks) const;
    std::optional<MicroscopeGroove> holding (const std::vector<bool>& blocks, const Source& read,
                                             const MicroscopeBuildStop& stop) const;

    std::size_t count = 0;
    std::shared_ptr<const GroovePoints> starts = std::make_shared<const GroovePoints>();
    GroovePoints held;
    std::vector<std::uint32_t> slots; // per block, its place in held
    double turnRate = 0.0;
    Source source;
};
