#include "engine/cutting/CoarseInput.h"

#include "engine/dsp/StereoLanes.h"

#include <algorithm>
#include <cmath>

namespace
{
// Point k spans [ceil (k spp), ceil ((k + 1) spp)): one rule wherever a window starts, so
// that every pass over the same audio gathers the same frames into the same point.
std::int64_t pointStart (std::int64_t k, double spp)
{
    return static_cast<std::int64_t> (std::ceil (static_cast<double> (k) * spp));
}

// The rise is scaled by the positions' rate: a rise per sample becomes a rise per second,
// which the coarse computation turns into a groove velocity with the excursion scale.
double riseScale (const CoarseSet& set)
{
    return set.getSampleRate();
}
} // namespace

void CoarseInput::prepare (std::int64_t preRollFrames, std::int64_t settlingFrames) noexcept
{
    preRoll = std::max<std::int64_t> (preRollFrames, 0);
    settling = std::max<std::int64_t> (settlingFrames, 0);
}

void CoarseInput::restartWindow (CoarseSet& set) noexcept
{
    set.getInputPreEmphasis().clearState();
    auto& window = set.getPointWindow();
    window.start = 0;
    window.end = static_cast<std::int64_t> (std::ceil (set.getSamplesPerPoint()));
    window.fillCount = 0;
}

void CoarseInput::process (CoarseSet& set, const StereoFrameBlock& block, std::int64_t position)
{
    if (block.count <= 0)
        return;
    const std::int64_t begin = set.getBeginSample(), end = set.getEndSample();
    const double spp = set.getSamplesPerPoint();
    auto& window = set.getPointWindow();
    auto& preEmphasis = set.getInputPreEmphasis();

    int j = 0;
    if (counter < preRoll)
    {
        const auto skipped = std::min<std::int64_t> (preRoll - counter, block.count);
        counter += skipped;
        j = static_cast<int> (skipped);
    }
    // The filter's history stays in registers over the block; gathering never reads it.
    const BiquadCoefficients c = preEmphasis.coefficients;
    stereolanes::BiquadLanes lanes (preEmphasis.left, preEmphasis.right);
    for (; j < block.count; ++j)
    {
        const StereoLanes ms =
            lanes.process (c, StereoLanes { (block[j].left + block[j].right) * 0.5, (block[j].left - block[j].right) * 0.5 });
        if (counter < preRoll + settling)
        {
            ++counter;
            continue;
        }
        const std::int64_t p = position + j;
        if (p >= begin && p < end)
            gather (set, window, spp, p - begin, ms[0], ms[1]);
    }
    lanes.storeTo (preEmphasis.left, preEmphasis.right);
}

void CoarseInput::gather (CoarseSet& set, CoarseSet::PointWindow& window, double spp, std::int64_t r, double mid, double side)
{
    if (! (spp > 0.0))
        return;

    if (r < window.start || r >= window.end)
    {
        // A point entered in the middle is never accumulated: start with the next one.
        auto h = static_cast<std::int64_t> (std::floor (static_cast<double> (r) / spp));
        if (pointStart (h, spp) > r)
            --h;
        if (r != pointStart (h, spp))
            ++h;
        window.start = pointStart (h, spp);
        window.end = pointStart (h + 1, spp);
        window.fillCount = 0;
    }

    const auto capacity = static_cast<std::int64_t> (window.frames.size());
    if (r - window.start != window.fillCount || window.fillCount >= capacity)
        return;
    window.frames[static_cast<std::size_t> (window.fillCount++)] = { mid, side };

    if (window.fillCount < window.end - window.start)
        return;
    const auto point = static_cast<std::int64_t> (std::floor (static_cast<double> (r) / spp));
    storeWindow (set, window, static_cast<int> (point));
    window.start = pointStart (point + 1, spp);
    window.end = pointStart (point + 2, spp);
    window.fillCount = 0;
}

void CoarseInput::storeWindow (CoarseSet& set, const CoarseSet::PointWindow& window, int point)
{
    const auto* f = window.frames.data();
    double minMid = f[0].first, maxMid = f[0].first, minSide = f[0].second, maxSide = f[0].second;
    double riseMid = 0.0, riseSide = 0.0;
    for (int i = 1; i < window.fillCount; ++i)
    {
        minMid = std::min (minMid, f[i].first);
        maxMid = std::max (maxMid, f[i].first);
        minSide = std::min (minSide, f[i].second);
        maxSide = std::max (maxSide, f[i].second);
        riseMid = std::max (riseMid, f[i].first - f[i - 1].first);
        riseSide = std::max (riseSide, f[i].second - f[i - 1].second);
    }
    const double s = riseScale (set);
    set.storeRecord (point, { static_cast<float> (minMid), static_cast<float> (maxMid), static_cast<float> (maxSide),
                             static_cast<float> (minSide), static_cast<float> (s * riseMid), static_cast<float> (s * riseSide) });
}
