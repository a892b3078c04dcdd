#include "engine/playback/StylusTracer.h"

#include <algorithm>
#include <cmath>

#include "engine/dsp/BiquadDesigns.h"
#include "engine/dsp/InstructionSetVersions.h"

namespace
{
constexpr double innermostRadius = 0.048;
constexpr double slowestRpm = 16.666666666666668;
constexpr double maxAngle = 6.0;
// The direction in which each wall holds its tip: the left lane's from above, the right's from below.
constexpr StereoLanes wallSign { -1.0, 1.0 };
// How far the radius moves before the tip profile is built again (m).
constexpr double profileRadiusStep = 1.0e-4;
// Samples written into the history between two moves of its newest values to the start.
constexpr std::uint32_t historySpan = 1024;

// Four samples' contact searches side by side: lanes 2j and 2j + 1 of the registers hold
// sample j's left and right tip, in two registers of four lanes, or with AVX-512 in one of
// eight. The searches only read the history, so they need not wait on the follower.
constexpr int groupSize = 4;
using OctLanes = double __attribute__ ((vector_size (64)));

constexpr QuadLanes quadSign { -1.0, 1.0, -1.0, 1.0 };

// Lanes from consecutive doubles at any alignment, read as one vector: a copy through memcpy
// can go through the stack.
template <typename Lanes>
[[gnu::always_inline]] inline void load (Lanes& to, const void* from) noexcept
{
    typedef double Unaligned __attribute__ ((vector_size (sizeof (Lanes)), aligned (alignof (double)), may_alias));
    to = *static_cast<const Unaligned*> (from);
}

// The signed distances from the tip at one offset to the walls of the register's samples:
// the signed walls plus the signed shear (the offset's shear for every sample), less the
// height. (Lanes this wide pass by reference: by value their passing would depend on the
// instruction set.)
template <typename Lanes>
[[gnu::always_inline]] inline void distances (Lanes& d, const StereoFrame* wall, const StereoFrame* shear, double height) noexcept
{
    Lanes signedShear;
    load (d, wall);
    load (signedShear, shear);
    d = (d + signedShear) - height;
}

// One register's searches: per lane the least signed distance so far and the distance before
// the present offset; for the refinement the distances on either side of the least, whether
// an offset after the first won and whether the last one did.
template <typename Lanes>
struct Search
{
    using Mask = decltype (Lanes {} < Lanes {});
    Lanes best, previous, below {}, above {};
    Mask moved {}, won {};
};

// Lanes 4q to 4q + 3 of a register, as a value in registers.
template <typename Part, typename Whole>
[[gnu::always_inline]] inline void part (Part& to, const Whole& from, std::size_t q) noexcept
{
    if constexpr (sizeof (Whole) == sizeof (Part))
        to = from;
    else
        to = q == 0 ? __builtin_shufflevector (from, from, 0, 1, 2, 3) : __builtin_shufflevector (from, from, 4, 5, 6, 7);
}

// Four lanes q of a wider register's searches, which the refinement takes four at a time: on
// eight lanes the compiler tests lane by lane where it combines the tests' masks.
template <typename Lanes>
[[gnu::always_inline]] inline void quarter (const Search<Lanes>& wide, std::size_t q, Search<QuadLanes>& search) noexcept
{
    part (search.best, wide.best, q);
    part (search.previous, wide.previous, q);
    part (search.below, wide.below, q);
    part (search.above, wide.above, q);
    part (search.moved, wide.moved, q);
    part (search.won, wide.won, q);
}

// Parabolic interpolation through each lane's least distance and its neighbours, on the
// distances times wallSign (exact, as negation is). Only a winner inside the window has
// neighbours from the search; the others keep w.
[[gnu::always_inline]] inline void refine (const Search<QuadLanes>& search, QuadLanes& w) noexcept
{
    const QuadLanes below = search.below * quadSign, at = search.best * quadSign, above = search.above * quadSign;
    const QuadLanes f = below + above - 2.0 * at;
    const QuadLanes delta = -0.5 * (above - below) / f;
    const QuadMask refines = search.moved & ~search.won & (f != 0.0) & (delta >= -1.0) & (delta <= 1.0);
    w = refines ? w + 0.25 * (above - below) * delta : w;
}

// Each tip touches its wall where the wall comes closest to it: wallSign (wall + shear) -
// height is least. A group's searches over the 2o + 1 offsets run side by side; each lane
// keeps its own winner, the first of equal ones. wallSign (wall + shear) is formed as signed
// wall + signed shear, which rounds alike since negation does. w[q]: the wall under the tips
// of lanes 4q to 4q + 3 less their height, refined through the least distance's neighbours
// where the window is wide enough for them to tell (o >= 3; otherwise they are not kept).
template <typename Lanes, bool refined>
[[gnu::always_inline]] inline void groupContacts (const StereoFrame* wall, const StereoFrame* shear, const double* height, int o,
                                                  const QuadLanes& reach, QuadLanes (&w)[2]) noexcept
{
    constexpr std::size_t registers = 2 * groupSize * sizeof (double) / sizeof (Lanes);
    constexpr std::size_t quadsPerRegister = sizeof (Lanes) / sizeof (QuadLanes);
    constexpr int perRegister = groupSize / static_cast<int> (registers);
    Search<Lanes> search[registers];
    for (std::size_t h = 0; h < registers; ++h)
    {
        distances (search[h].best, wall + perRegister * static_cast<int> (h) - o, shear - groupSize * o, height[-o]);
        search[h].previous = search[h].best;
    }
    for (int k = -o + 1; k <= o; ++k)
        for (std::size_t h = 0; h < registers; ++h)
        {
            Search<Lanes>& r = search[h];
            Lanes candidate;
            distances (candidate, wall + perRegister * static_cast<int> (h) + k, shear + groupSize * k, height[k]);
            const auto closer = candidate < r.best;
            r.best = closer ? candidate : r.best;
            if constexpr (refined)
            {
                r.above = r.won ? candidate : r.above;
                r.below = closer ? r.previous : r.below;
                r.previous = candidate;
                r.moved |= closer;
                r.won = closer;
            }
        }
    // Back from the signed distance: exact, as the tip's radius is never zero.
    for (std::size_t q = 0; q < 2; ++q)
    {
        Search<QuadLanes> quad;
        quarter (search[q / quadsPerRegister], q % quadsPerRegister, quad);
        w[q] = quad.best * quadSign + reach;
        if constexpr (refined)
            refine (quad, w[q]);
    }
}

// Sample j's lanes of a group's two registers.
StereoLanes sampleLanes (const QuadLanes (&v)[2], int j) noexcept
{
    const QuadLanes& q = v[j / 2];
    return StereoLanes { q[2 * (j % 2)], q[2 * (j % 2) + 1] };
}
} // namespace

StylusTracer::StylusTracer()
{
    updateFlightSteps();
}

void StylusTracer::prepare (double fs)
{
    const auto l = (std::uint32_t) (2.0 * std::ceil (maxContactHalfLength / (innermostRadius * 2.0 * M_PI) * (60.0 / slowestRpm) * fs) + 1.0);
    // A group's searches read up to groupSize - 1 values past the newest.
    history.assign (l - 1 + historySpan + groupSize, StereoFrame {});
    historyLength = l;
    writeIndex = l - 1;
    tipShear.resize (groupSize * l);
    tipHeight.resize (l);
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
    writeIndex = historyLength > 0 ? historyLength - 1 : 0;
    resetFollower();
}

bool StylusTracer::needsProfile (double r) const noexcept
{
    return std::abs (r - profileRadius) >= profileRadiusStep || angleDirty;
}

// The profile changes only between runs of samples, so that a run makes no calls and keeps
// the follower in registers. Each instruction set's version holds only its own lanes: the
// same arithmetic (never fused) with fewer instructions for the lanes' choices with AVX2
// and, with AVX-512, a group's searches in one register and registers enough for the
// follower.
void StylusTracer::process (const StereoFrame* walls, const double* radius, StereoFrame* out, int n) noexcept
{
    if (historyLength == 0)
    {
        std::copy (walls, walls + n, out); // not prepared
        return;
    }
    runForInstructionSet (
        [this] (auto set, auto... frames) __attribute__ ((always_inline)) {
            traceRuns<std::conditional_t<set == InstructionSet::avx512, OctLanes, QuadLanes>> (frames...);
        },
        walls, radius, out, n);
}

template <typename Lanes>
[[gnu::always_inline]] inline void StylusTracer::traceRuns (const StereoFrame* walls, const double* radius, StereoFrame* out, int n) noexcept
{
    Follower f = follower;
    for (int i = 0; i < n;)
    {
        const double r = std::max (innermostRadius, radius[i]);
        if (needsProfile (r))
        {
            updateAngle (r);
            buildProfile (r);
        }
        const int end = runEnd (radius, i, n);
        traceRun<Lanes> (walls + i, out + i, end - i, f);
        i = end;
    }
    follower = f;
}

// The end of the run from i over which the profile holds: the first later sample whose radius
// needs another (the angle is up to date here). Four radii at a time as far as they reach, with
// the comparisons needsProfile makes.
[[gnu::always_inline]] inline int StylusTracer::runEnd (const double* radius, int i, int n) const noexcept
{
    const QuadLanes innermost = QuadLanes {} + innermostRadius;
    int end = i + 1;
    for (; end + 4 <= n; end += 4)
    {
        QuadLanes r;
        load (r, radius + end);
        // As std::max (innermostRadius, r) picks.
        const QuadLanes clamped = innermost < r ? r : innermost;
        const QuadLanes distance = reinterpret_cast<QuadLanes> (reinterpret_cast<QuadMask> (clamped - profileRadius) & INT64_MAX);
        const QuadMask far = distance >= profileRadiusStep;
        const StereoMask pairs = __builtin_shufflevector (far, far, 0, 1) | __builtin_shufflevector (far, far, 2, 3);
        if ((pairs[0] | pairs[1]) != 0)
            break;
    }
    while (end < n && ! needsProfile (std::max (innermostRadius, radius[end])))
        ++end;
    return end;
}

// Writes g wall pairs (at most a group) times wallSign behind the newest and returns where
// they start.
[[gnu::always_inline]] inline StereoFrame* StylusTracer::writeGroup (const StereoFrame* walls, int g) noexcept
{
    StereoFrame* const h = history.data();
    if (writeIndex + groupSize > historyLength - 1 + historySpan)
    {
        std::copy (h + writeIndex - (historyLength - 1), h + writeIndex, h);
        writeIndex = historyLength - 1;
    }
    StereoFrame* const first = h + writeIndex;
    for (int j = 0; j < g; ++j)
        first[j] = stereolanes::frame (stereolanes::of (walls[j]) * wallSign);
    writeIndex += static_cast<std::uint32_t> (g);
    return first;
}

// The run's constants are copied first, as the stores into the history could otherwise be
// taken to change them.
template <typename Lanes>
[[gnu::always_inline]] inline void StylusTracer::traceRun (const StereoFrame* walls, StereoFrame* out, int n, Follower& f) noexcept
{
    const int o = halfWidth;
    const Steps s = steps;
    const int centre = static_cast<int> (historyLength / 2);
    const StereoFrame* const shear = tipShear.data() + groupSize * centre;
    const double* const height = tipHeight.data() + centre;
    const QuadLanes reach = quadSign * geometry.tipRadius;
    for (int i = 0; i < n; i += groupSize)
    {
        const int g = std::min (groupSize, n - i);
        // wall[k]: the signed wall values centre - k samples older than the group's first.
        const StereoFrame* const wall = writeGroup (walls + i, g) - centre;
        if (o == 0)
        {
            // Without a search the centre of the window is the position, not followed.
            for (int j = 0; j < g; ++j)
                out[i + j] = stereolanes::frame (stereolanes::of (wall[j]) * wallSign);
            continue;
        }
        QuadLanes w[2];
        if (o >= 3)
            groupContacts<Lanes, true> (wall, shear, height, o, reach, w);
        else
            groupContacts<Lanes, false> (wall, shear, height, o, reach, w);
        for (int j = 0; j < g; ++j)
            out[i + j] = stereolanes::frame (follow (s, sampleLanes (w, j), f));
    }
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
        const auto k = (std::size_t) (centre + i);
        std::fill_n (tipShear.begin() + static_cast<std::ptrdiff_t> (groupSize * k), groupSize, stereolanes::frame (i * shearPerStep * wallSign));
        tipHeight[k] = geometry.tipRadius * std::sqrt (std::max (0.0, 1.0 - along * along));
    }
    profileRadius = r;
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
