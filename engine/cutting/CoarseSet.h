#pragma once

#include "engine/cutting/CoarsePoint.h"
#include "engine/cutting/CutSide.h"
#include "engine/dsp/StereoBiquadSection.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// What the engine asks of one disc side's coarse placement set. The product's coarse
// placement implements it and hands the engine a factory for new sides, so the engine never
// depends on the product.
class CoarseSet
{
public:
    virtual ~CoarseSet() = default;

    // The side's span in samples at rate, its speed and look-ahead fraction; false when refused.
    // Takes the input lock, unless the caller holds it (tryHoldInput).
    virtual bool setRange (std::int64_t begin, std::int64_t end, double rpm, double revolutionFraction, double rate) = 0;

    // Moves the span to another rate: the same seconds, the same speed and fraction. A set
    // may do it more cheaply than setRange, keeping the audio gathered over the side.
    virtual void moveToRate (double rate)
    {
        const double from = getSampleRate();
        setRange (rescaled (getBeginSample(), from, rate), rescaled (getEndSample(), from, rate), getRpm(),
                  getRevolutionFraction(), rate);
    }

    // A sample at rate from, at rate to, to the nearest (as it is while from is not known).
    static std::int64_t rescaled (std::int64_t sample, double from, double to) noexcept
    {
        return from > 0.0 ? std::llround (static_cast<double> (sample) * to / from) : sample;
    }

    // The audio thread holds the input lock across a hand-over, tried rather than waited for,
    // so that re-ranging the side there never waits for the refresh thread. A set without a
    // lock of its own holds nothing.
    virtual bool tryHoldInput() noexcept { return true; }
    virtual void releaseInput() noexcept {}

    virtual std::int64_t getBeginSample() const noexcept = 0;
    virtual std::int64_t getEndSample() const noexcept = 0;
    // Rate of the begin and end samples; 0 until a range is set.
    virtual double getSampleRate() const noexcept = 0;
    virtual double getRpm() const noexcept = 0;
    virtual double getRevolutionFraction() const noexcept = 0;

    // The side's geometry and cutting settings.
    virtual CutSide getCutSide() const = 0;
    // Reads whether coarse point lies in the gap after a marker into inGap. Returns false,
    // leaving inGap as it was, when the markers are being changed and reading would wait.
    virtual bool tryReadMarkerGap (int point, bool& inGap) const noexcept = 0;

    // Fills out (its size is the number of points wanted) with the coarse points from
    // firstPoint on, extrapolated outside the computed model. Allocates nothing.
    virtual void readPoints (std::int64_t firstPoint, std::vector<CoarsePoint>& out) const = 0;

    // The point being gathered by the audio thread: its filtered (mid, side) frames and span.
    struct PointWindow
    {
        std::vector<std::pair<double, double>> frames;
        std::int64_t start = 0, end = 0;
        std::int32_t fillCount = 0;
    };

    // Statistics of one point: minMid, maxMid, maxSide, minSide, riseMid, riseSide.
    using PointRecord = std::array<float, 6>;

    // Audio-thread state of the coarse input: the pre-emphasis (coefficients follow the
    // rate) and the point being gathered (sized with the range).
    virtual StereoBiquadSection& getInputPreEmphasis() noexcept = 0;
    virtual PointWindow& getPointWindow() noexcept = 0;
    virtual double getSamplesPerPoint() const noexcept = 0;

    // Stores a completed point under the input mutex: a record within 2^-10 of the stored
    // one stays; a new or first-played point raises "changed".
    virtual void storeRecord (int point, const PointRecord& record) = 0;
};

using CoarseSetFactory = std::function<std::unique_ptr<CoarseSet>()>;
