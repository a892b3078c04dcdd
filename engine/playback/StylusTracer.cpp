#include "engine/playback/StylusTracer.h"

#include <algorithm>
#include <cmath>

#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/TargetClones.h"

namespace
{
constexpr double innermostRadius = 0.048;
constexpr double slowestRpm = 16.666666666666668;
constexpr double maxAngle = 6.0;
// The direction in which each wall holds its tip: the left lane's from above, the right's from below.
constexpr StereoLanes wallSign { -1.0, 1.0 };
} // namespace

StylusTracer::StylusTracer()
{
    updateFlightSteps();
}

void StylusTracer::prepare (double fs)
{
    const auto l = (std::uint32_t) (2.0 * std::ceil (maxContactHalfLength / (innermostRadius * 2.0 * M_PI) * (60.0 / slowestRpm) * fs) + 1.0);
    history.assign (2 * static_cast<std::size_t> (l), StereoFrame {});
    historyLength = l;
    writeIndex = 0;
    tipProfile.resize (l);
    sampleRate = fs;
    updateFlightSteps();
    setRpm (rpm);
    steps.lowPass = BiquadDesign::butterworthLowPass (462.0 / fs);
}

void StylusTracer::setRetentionAccel (double left, double right)
{
    retentionAccel[0] = left;
    retentionAccel[1] = right;
    updateFlightSteps();
}

// The same products a flight would form on every sample, formed once.
void StylusTracer::updateFlightSteps()
{
    const double g = 1.0 / sampleRate;
    steps.time = g;
    for (int side = 0; side < 2; ++side)
    {
        const double b = wallSign[side] * retentionAccel[side];
        steps.speed[side] = b * g;
        steps.fall[side] = 0.5 * b * g * g;
    }
}

void StylusTracer::setRpm (double newRpm)
{
    // Slower than the slowest speed would need a longer history than prepare made.
    rpm = std::max (slowestRpm, newRpm);
    samplesPerRevolution = sampleRate * 60.0 / rpm;
    angleDirty = true;
}

void StylusTracer::setGeometry (const StylusGeometry& g)
{
    geometry = g;
    geometry.contactHalfLength = std::min (g.contactHalfLength, maxContactHalfLength);
    angleDirty = true;
}

void StylusTracer::setAutomaticAngle()
{
    autoAngle = true;
    angleDirty = true;
}

void StylusTracer::setManualAngle (double degrees)
{
    autoAngle = false;
    angleDeg = std::clamp (degrees, -maxAngle, maxAngle);
    cosAngle = std::cos (angleDeg * M_PI / 180.0);
    sinAngle = std::sin (angleDeg * M_PI / 180.0);
    angleDirty = true;
}

void StylusTracer::resetFollower()
{
    follower = {};
}

void StylusTracer::clearState()
{
    std::fill (history.begin(), history.end(), StereoFrame {});
    writeIndex = 0;
    resetFollower();
}

bool StylusTracer::needsProfile (double r) const noexcept
{
    return std::abs (r - profileRadius) >= 1.0e-4 || angleDirty;
}

// The profile changes only between runs of samples, so that a run makes no calls and keeps
// the follower in registers. Also built for AVX2 and AVX-512, chosen at load time: the same
// arithmetic (never fused) with fewer instructions for the lanes' choices and, with AVX-512,
// registers enough for the follower.
GRAVORA_EXACT_TARGET_CLONES ("arch=x86-64-v4", "avx2", "default") void
StylusTracer::process (const StereoFrame* walls, const double* radius, StereoFrame* out, int n) noexcept
{
    if (historyLength == 0)
    {
        std::copy (walls, walls + n, out); // not prepared
        return;
    }
    Follower f = follower;
    for (int i = 0; i < n;)
    {
        const double r = std::max (innermostRadius, radius[i]);
        if (needsProfile (r))
        {
            updateAngle (r);
            buildProfile (r);
        }
        int end = i + 1;
        while (end < n && ! needsProfile (std::max (innermostRadius, radius[end])))
            ++end;
        traceRun (walls + i, out + i, end - i, f);
        i = end;
    }
    follower = f;
}

// The run's constants are copied first, as the stores into the history could otherwise be
// taken to change them.
[[gnu::always_inline]] inline void StylusTracer::traceRun (const StereoFrame* walls, StereoFrame* out, int n, Follower& f) noexcept
{
    const int o = halfWidth;
    const Steps s = steps;
    const StereoLanes reach = wallSign * geometry.tipRadius;
    StereoFrame* const h = history.data();
    const std::uint32_t length = historyLength, centre = length / 2;
    std::uint32_t index = writeIndex;
    for (int i = 0; i < n; ++i)
    {
        h[index] = h[index + length] = walls[i];
        index = index + 1 == length ? 0 : index + 1;
        // wall[k]: the wall values centre - k samples old; the window is odd, so both ends of
        // it stay inside the doubled history.
        const StereoFrame* wall = h + (index + length - 1 - centre);
        // Without a search the centre of the window is the position, not followed.
        const StereoLanes position = o == 0 ? stereolanes::of (wall[0]) : follow (s, searchContact (wall, o, reach), f);
        out[i] = stereolanes::frame (position);
    }
    writeIndex = index;
}

void StylusTracer::updateAngle (double r)
{
    if (autoAngle)
    {
        const auto& g = geometry;
        const double d = g.armLength - g.overhang; // pivot to spindle
        const double cosine = std::clamp ((g.armLength * g.armLength + r * r - d * d) / (2.0 * r * g.armLength), -1.0, 1.0);
        const double alpha = std::clamp (90.0 - std::acos (cosine) * 180.0 / M_PI - g.offsetAngle, -maxAngle, maxAngle);
        angleDeg = alpha;
        cosAngle = std::cos (alpha * M_PI / 180.0);
        sinAngle = std::sin (alpha * M_PI / 180.0);
    }
    angleDirty = false;
}

double StylusTracer::arcPerSample (double r) const
{
    return 2.0 * M_PI * r / samplesPerRevolution;
}

int StylusTracer::halfWidthAt (double arc) const
{
    const double m = std::ceil (geometry.contactHalfLength / arc);
    const double o = m * arc > geometry.tipLength ? m - 1.0 : m;
    // The history holds the largest window at the innermost radius and slowest speed.
    return (int) std::clamp (o, 0.0, (double) (historyLength / 2));
}

void StylusTracer::buildProfile (double r)
{
    const double arc = arcPerSample (r);
    const int o = halfWidthAt (arc);
    halfWidth = o;
    const int centre = (int) historyLength / 2;
    const double shearPerStep = arc * sinAngle / cosAngle;
    for (int i = -o; i <= o; ++i)
    {
        const double along = i * arc / geometry.tipLength;
        tipProfile[(std::size_t) (centre + i)] = { i * shearPerStep, geometry.tipRadius * std::sqrt (std::max (0.0, 1.0 - along * along)) };
    }
    profileRadius = r;
}

// Each tip touches its wall where the wall comes closest to it; each lane keeps its own
// winner, the first of equal ones.
[[gnu::always_inline]] inline StereoLanes StylusTracer::searchContact (const StereoFrame* wall, int o, StereoLanes reach) const noexcept
{
    const TracePoint* tip = tipProfile.data() + historyLength / 2;
    // Only the refinement needs to know where the winners lie.
    const bool refined = o >= 3;
    StereoLanes index { (double) -o, (double) -o };
    StereoLanes winner = index;
    StereoLanes touch = stereolanes::of (wall[-o]) + tip[-o].first; // the wall under the tip's centre
    StereoLanes height { tip[-o].second, tip[-o].second };
    StereoLanes best = wallSign * touch - tip[-o].second;
    for (int k = -o + 1; k <= o; ++k)
    {
        const StereoLanes d = stereolanes::of (wall[k]) + tip[k].first;
        const StereoLanes candidate = wallSign * d - tip[k].second;
        const StereoMask closer = candidate < best;
        best = closer ? candidate : best;
        touch = closer ? d : touch;
        height = closer ? StereoLanes { tip[k].second, tip[k].second } : height;
        if (refined)
        {
            index += 1.0;
            winner = closer ? index : winner;
        }
    }
    const StereoLanes w = touch - wallSign * height + reach;
    return refined ? refine (wall, w, winner, o) : w;
}

// Parabolic interpolation through each lane's winner and its neighbours. Only a winner inside
// the window has neighbours from this search; the others keep w.
[[gnu::always_inline]] inline StereoLanes StylusTracer::refine (const StereoFrame* wall, StereoLanes w, StereoLanes winner, int o) const noexcept
{
    const TracePoint* tip = tipProfile.data() + historyLength / 2;
    StereoLanes below, at, above;
    for (int side = 0; side < 2; ++side)
    {
        // An edge's missing neighbour is read from inside the window and not used.
        const int k = std::clamp ((int) winner[side], 1 - o, o - 1);
        auto y = [&] (int j) { return ((side == 0 ? wall[j].left : wall[j].right) + tip[j].first) - wallSign[side] * tip[j].second; };
        below[side] = y (k - 1);
        at[side] = y (k);
        above[side] = y (k + 1);
    }
    const StereoLanes f = below + above - 2.0 * at;
    const StereoLanes delta = -0.5 * (above - below) / f;
    const StereoMask refines = (winner > -o) & (winner < o) & (f != 0.0) & (delta >= -1.0) & (delta <= 1.0);
    return refines ? w + 0.25 * (above - below) * delta : w;
}

// Each stylus follows its low-passed wall while the retention force can hold it there, and
// flies on a parabola when the wall falls away faster. Both courses are worked out for both
// lanes and each lane takes its own.
[[gnu::always_inline]] inline StereoLanes StylusTracer::follow (const Steps& s, StereoLanes w, Follower& f) noexcept
{
    const StereoLanes y1 = f.y1, y2 = f.y2;
    const StereoLanes y = directFormStep (s.lowPass, w, f.x1, f.x2, f.y1, f.y2);
    const StereoLanes rest = w - y;
    const double g = s.time;
    const StereoMask touching = f.contact != 0.0;

    // In contact, where the tip would be if it lifted off: even full retention may not keep
    // up with the wall. In flight, where it flies to.
    const StereoLanes v = (y - y2) / (2.0 * g);
    const StereoLanes lift = y1 + v * g + s.fall;
    const StereoLanes speed = f.flightVel + s.speed;
    const StereoLanes flown = f.flightPos + speed * g + s.fall;
    f.flightPos = touching ? lift : flown;
    f.flightVel = touching ? v : speed;

    // A touching tip stays unless the wall moved past the lift-off point; a flying one lands
    // where it meets the wall again.
    const StereoLanes away = wallSign * (y - f.flightPos);
    const StereoMask onWall = touching ? ! (away > 0.0) : away < 0.0;
    f.contact = onWall ? StereoLanes { 1.0, 1.0 } : StereoLanes {};
    return rest + (onWall ? y : f.flightPos);
}
