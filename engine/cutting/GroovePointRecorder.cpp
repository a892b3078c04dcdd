/*
 * Hands the cut frames to the groove buffer as display samples, once a warm-up count has run out.
 * The count lasts across blocks and goes on while nothing is recorded.
 */
#include "engine/cutting/GroovePointRecorder.h"

#include <algorithm>
#include <cmath>

namespace
{
// Full-scale drive of the point's lateral and vertical displays (m).
constexpr double lateralScale = 150e-6, verticalScale = 75e-6;
} // namespace

void GroovePointRecorder::process (GrooveBuffer& buffer, const Frames& frames, const Placement& where) noexcept
{
    // Read once, so a whole block is either recorded or not.
    const bool active = buffer.microscopeActive.load (std::memory_order_relaxed) && ! where.cutterLifted;
    if (! active)
    {
        // Nothing is recorded: only the warm-up counts on, as the frames one by one would.
        const std::uint32_t left = where.warmupFrames > warmupCounter ? where.warmupFrames - warmupCounter : 0u;
        // With a warm-up of 1000, a counter at 990 and 64 frames, only 10 are added.
        warmupCounter += std::min (left, static_cast<std::uint32_t> (std::max (frames.count, 0)));
        return;
    }
    for (int i = 0; i < frames.count; ++i)
    {
        if (warmupCounter < where.warmupFrames)
        {
            ++warmupCounter;
            continue;
        }
        const double r = frames.radius[i];
        // Outside manual mode, frames inside the inner radius are left out.
        if (! where.manualMode && r < where.innerRadius)
            continue;

        const std::int64_t pos = where.firstPosition + i;
        const double spr = buffer.samplesPerRevolution;
        const double rev = spr > 0.0 ? static_cast<double> (pos) / spr : 0.0;
        const StereoFrame& d = frames.drive[i];
        GrooveBuffer::Sample sample;
        // Edges become absolute radii, and the angle a fraction of a turn: position 2500 at 1000
        // samples per revolution gives 0.5.
        sample.point = { r + frames.inner[i], r + frames.outer[i], rev - std::floor (rev), r };
        sample.lateral = static_cast<float> ((d.left + d.right) / 2.0 / lateralScale);
        sample.vertical = static_cast<float> ((d.left - d.right) / 2.0 / verticalScale);
        buffer.record (pos, ! where.manualMode, sample);
    }
}
