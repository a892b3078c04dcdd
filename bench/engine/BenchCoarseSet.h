/*
 * Answers a coarse set's queries with fixed values, so that a benchmark can run the engine with no
 * coarse data behind it. setRange accepts its arguments and keeps none of them, so the begin and
 * end samples stay 0 and the benchmark writes the disc geometry into the public side member
 * itself. The factory from emptySets makes a new set per call, owned by the caller.
 */
#pragma once

#include "engine/cutting/CoarseSet.h"

#include <algorithm>
#include <memory>
#include <vector>

// Sides without a coarse model or markers: the engine's own work and memory is what is
// measured.
class EmptyCoarseSet : public CoarseSet
{
public:
    bool setRange (std::int64_t, std::int64_t, double, double, double) override { return true; }
    std::int64_t getBeginSample() const noexcept override { return 0; }
    std::int64_t getEndSample() const noexcept override { return 0; }
    double getSampleRate() const noexcept override { return 0.0; }
    double getRpm() const noexcept override { return 33.333333333333336; }
    double getRevolutionFraction() const noexcept override { return 0.5; }
    CutSide getCutSide() const override { return side; }

    bool tryReadMarkerGap (int, bool& inGap) const noexcept override
    {
        inGap = false;
        return true;
    }

    void readPoints (std::int64_t, std::vector<CoarsePoint>& out) const override
    {
        // Overwrites the points the caller sized and never resizes out; a 65e-6 groove width gives
        // -32.5e-6 as the second value.
        std::fill (out.begin(), out.end(), CoarsePoint { side.outerRadius, -side.grooveWidth / 2.0 });
    }

    StereoBiquadSection& getInputPreEmphasis() noexcept override { return preEmphasis; }
    PointWindow& getPointWindow() noexcept override { return window; }
    double getSamplesPerPoint() const noexcept override { return 0.0; }
    void storeRecord (int, const PointRecord&) override {}

    CutSide side;
    StereoBiquadSection preEmphasis;
    PointWindow window;
};

inline CoarseSetFactory emptySets()
{
    return [] { return std::make_unique<EmptyCoarseSet>(); };
}
