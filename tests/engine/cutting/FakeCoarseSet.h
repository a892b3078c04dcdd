/*
 * Lets tests steer what the users of a coarse set read and see afterwards what they asked for.
 * setRange stores the values that the range getters return, readPoints builds its points through
 * the replaceable pointAt, and the calls for markers, points and records leave counts or lists
 * behind. Sets made by one factory share a counter, which rises with construction and falls with
 * destruction.
 */
#pragma once

#include "engine/cutting/CoarseSet.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace enginetest
{
// A coarse set that keeps its range, counts the sets alive, serves the points that pointAt
// gives and records every run of points read.
class FakeCoarseSet : public CoarseSet
{
public:
    explicit FakeCoarseSet (std::shared_ptr<int> liveCounter) : live (std::move (liveCounter)) { ++*live; }
    ~FakeCoarseSet() override { --*live; }

    bool setRange (std::int64_t b, std::int64_t e, double newRpm, double fraction, double r) override
    {
        // Written as negated comparisons so that NaN is refused too. A rate of 0 passes but an rpm
        // of 0 does not, and a refused call leaves the old range and rangeCalls as they were.
        if (! (r >= 0.0) || ! (newRpm > 0.0))
            return false;
        begin = b;
        end = e;
        rpm = newRpm;
        revolutionFraction = fraction;
        rate = r;
        ++rangeCalls;
        return true;
    }

    std::int64_t getBeginSample() const noexcept override { return begin; }
    std::int64_t getEndSample() const noexcept override { return end; }
    double getSampleRate() const noexcept override { return rate; }
    double getRpm() const noexcept override { return rpm; }
    double getRevolutionFraction() const noexcept override { return revolutionFraction; }
    CutSide getCutSide() const override { return cutSide; }

    bool tryReadMarkerGap (int point, bool& inGap) const noexcept override
    {
        // Counted before the busy check, so failed tries show as well; a busy try leaves inGap
        // untouched.
        ++markerReads;
        if (markersBusy)
            return false;
        // A point outside markerGaps reads successfully as no gap.
        inGap = point >= 0 && point < static_cast<int> (markerGaps.size()) && markerGaps[static_cast<std::size_t> (point)];
        return true;
    }

    void readPoints (std::int64_t firstPoint, std::vector<CoarsePoint>& out) const override
    {
        // Both ends are inclusive: 4 points from 10 are kept as (10, 13).
        fetched.emplace_back (firstPoint, firstPoint + static_cast<std::int64_t> (out.size()) - 1);
        for (std::size_t i = 0; i < out.size(); ++i)
            out[i] = pointAt (firstPoint + static_cast<std::int64_t> (i));
    }

    StereoBiquadSection& getInputPreEmphasis() noexcept override { return preEmphasis; }
    PointWindow& getPointWindow() noexcept override { return window; }
    double getSamplesPerPoint() const noexcept override { return rate / 195.0; }
    void storeRecord (int point, const PointRecord& record) override { stored.emplace_back (point, record); }

    StereoBiquadSection preEmphasis;
    PointWindow window;
    std::vector<std::pair<int, PointRecord>> stored;
    std::int64_t begin = 0, end = 0;
    double rpm = 33.333333333333336, revolutionFraction = 0.5, rate = 0.0;
    int rangeCalls = 0;
    CutSide cutSide;
    std::vector<bool> markerGaps; // one per coarse point
    bool markersBusy = false;
    mutable int markerReads = 0;
    // Point k: a radius falling by 0.1 um per point, the side's half-width.
    std::function<CoarsePoint (std::int64_t)> pointAt = [this] (std::int64_t k) {
        // cutSide is read at each call, so a test may change it later. With an outer radius of
        // 0.1463, point 1000 lies at 0.1462.
        CoarsePoint p;
        p.radius = cutSide.outerRadius - 1e-7 * static_cast<double> (k);
        p.halfWidth = -cutSide.grooveWidth / 2.0;
        return p;
    };
    mutable std::vector<std::pair<std::int64_t, std::int64_t>> fetched; // first and last point of each read

private:
    std::shared_ptr<int> live;
};

inline CoarseSetFactory fakeCoarseSets (std::shared_ptr<int> liveCounter)
{
    return [liveCounter] { return std::make_unique<FakeCoarseSet> (liveCounter); };
}

inline FakeCoarseSet& fakeSide (const std::unique_ptr<CoarseSet>& side)
{
    // The cast is unchecked: side must be non-null and hold a FakeCoarseSet.
    return static_cast<FakeCoarseSet&> (*side);
}
} // namespace enginetest
