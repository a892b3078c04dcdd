#include "engine/cutting/CoarseInput.h"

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
    int j = 0;
    if (counter < preRoll)
    {
        const auto skipped = std::min<std::int64_t> (preRoll - counter, block.count);
        counter += skipped;
        j = static_cast<int> (skipped);
    }
    // The filter runs over the block first, its history in registers, so that gathering
    // takes its frames in runs.
    auto& preEmphasis = set.getInputPreEmphasis();
    const BiquadCoefficients c = preEmphasis.coefficients;
    stereolanes::BiquadLanes lanes (preEmphasis.left, preEmphasis.right);
    StereoLanes filtered[maxSubBlockFrames + 1];
    for (int i = j; i < block.count; ++i)
        filtered[i] = lanes.process (c, StereoLanes { (block[i].left + block[i].right) * 0.5, (block[i].left - block[i].right) * 0.5 });
    lanes.storeTo (preEmphasis.left, preEmphasis.right);

    const auto settled = std::clamp<std::int64_t> (preRoll + settling - counter, 0, block.count - j);
    counter += settled;
    const std::int64_t begin = set.getBeginSample();
    const std::int64_t first = std::max<std::int64_t> (j + settled, begin - position);
    const std::int64_t end = std::min<std::int64_t> (block.count, set.getEndSample() - position);
    const double spp = set.getSamplesPerPoint();
    if (first < end && spp > 0.0)
        gather (set, set.getPointWindow(), spp, position + first - begin, filtered + first, static_cast<int> (end - first));
}

void CoarseInput::gather (CoarseSet& set, CoarseSet::PointWindow& window, double spp, std::int64_t r, const StereoLanes* frames,
                          int n)
{
    for (int i = 0; i < n; ++r)
    {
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
        {
            ++i;
            continue;
        }
        // The frames up to the window's end or capacity follow on from this one.
        const auto run = static_cast<int> (std::min<std::int64_t> ({ n - i, window.end - r, capacity - window.fillCount }));
        for (int k = 0; k < run; ++k)
            window.frames[static_cast<std::size_t> (window.fillCount + k)] = { frames[i + k][0], frames[i + k][1] };
        window.fillCount += run;
        i += run;
        r += run - 1;

        if (window.fillCount < window.end - window.start)
            continue;
        const auto point = static_cast<std::int64_t> (std::floor (static_cast<double> (r) / spp));
        storeWindow (set, window, static_cast<int> (point));
        window.start = pointStart (point + 1, spp);
        window.end = pointStart (point + 2, spp);
        window.fillCount = 0;
    }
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
