/*
 * Delays stereo frames by a slowly varying, fractional number of frames. process() quantises each
 * channel with hysteresis, writes the frame to the delay line and reads it back at a delay that
 * follows the first profile through a low-pass. passThrough() feeds the same line but reads at the
 * fixed centre, leaving profile position, filter and held values untouched.
 */
#include "engine/playback/UnevennessStage.h"

#include <algorithm>
#include <cmath>

void UnevennessStage::prepare (double fs)
{
    // Only the sample rate is compared, so a changed rpm needs its own call of profiles.prepare().
    if (profiles.sampleRate == fs)
        return;
    profiles.sampleRate = fs;
    profiles.prepare();
}

void UnevennessStage::reset() noexcept
{
    profiles.delay.clear();
    profiles.position = 0;
    stepCounter = 0;
    held = {};

    // Settled on the centre delay.
    const auto& c = profiles.shaping;
    // Steady state for a constant input n, with feedback terms that are added: y = n * (b0 + b1 +
    // b2) / (1 - a1 - a2). Starting there keeps the delay from sweeping up from zero.
    const double denominator = 1.0 - c.a1 - c.a2;
    const double n = centreDelay();
    shaping = {};
    if (denominator != 0.0)
    {
        shaping.x1 = shaping.x2 = n;
        shaping.y1 = shaping.y2 = n * (c.b0 + c.b1 + c.b2) / denominator;
    }
}

StereoFrame UnevennessStage::passThrough (StereoFrame x) noexcept
{
    profiles.delay.process (x);
    return profiles.delay.atAge (static_cast<std::uint32_t> (centreDelay()));
}

void UnevennessStage::passThrough (StereoFrame* frames, int count) noexcept
{
    auto& line = profiles.delay;
    const auto age = static_cast<std::uint32_t> (centreDelay());
    for (int i = 0; i < count; ++i)
    {
        line.process (frames[i]);
        frames[i] = line.atAge (age);
    }
}

StereoFrame UnevennessStage::process (StereoFrame x) noexcept
{
    x.left = stick (x.left, held.left);
    x.right = stick (x.right, held.right);
    profiles.delay.process (x);
    return readAt (smoothedDelay());
}

// Rounds towards the held value, which trails by less than one step. In steps: from 0, a rise to
// 2.7 holds 2, a fall to 1.5 still holds 2, and 0.5 gives 1.
double UnevennessStage::stick (double v, double& h) noexcept
{
    h = h < v ? std::floor (v / stickStep) * stickStep : std::ceil (v / stickStep) * stickStep;
    return h;
}

double UnevennessStage::smoothedDelay() noexcept
{
    const auto& profile = profiles.profiles[0];
    if (++stepCounter >= framesPerPoint)
    {
        stepCounter = 0;
        if (! profile.empty() && ++profiles.position >= static_cast<std::int32_t> (profile.size()))
            profiles.position = 0;
    }
    const double target = centreDelay() + (profile.empty() ? 0.0 : profile[static_cast<std::size_t> (profiles.position)]);
    return shaping.process (profiles.shaping, target);
}

StereoFrame UnevennessStage::readAt (double d) noexcept
{
    auto& line = profiles.delay;
    // Below four frames the clamp's upper limit would drop under its lower one.
    if (line.getLength() < 4)
        return line.atAge (0);
    // The four frames read lie inside the line.
    d = std::clamp (d, 1.0, static_cast<double> (line.getLength()) - 3.0);
    const auto k = static_cast<std::uint32_t> (std::floor (d));
    const double f = d - k;
    const StereoFrame p0 = line.atAge (k - 1), p1 = line.atAge (k), p2 = line.atAge (k + 1), p3 = line.atAge (k + 2);
    auto cubic = [f] (double y0, double y1, double y2, double y3)
    {
        // Central differences as slopes at y1 and y2: f = 0 gives y1, f = 1 gives y2, and
        // neighbouring segments join without a kink.
        const double a = (y2 - y0) * 0.5, b = (y3 - y1) * 0.5;
        return ((b + a) - 2.0 * (y2 - y1)) * f * f * f + (3.0 * (y2 - y1) - (2.0 * a + b)) * f * f + a * f + y1;
    };
    return { cubic (p0.left, p1.left, p2.left, p3.left), cubic (p0.right, p1.right, p2.right, p3.right) };
}
