#include "engine/playback/TwiceRateTracer.h"
#include "tests/engine/playback/PlaybackTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace
{
StereoFrame traceOne (TwiceRateTracer& tracer, StereoFrame x, double radius)
{
    StereoFrame out;
    tracer.process (&x, &radius, &out, 1);
    return out;
}

// Two prepared tracers of one pickup type, each on its own bank: one fed whole runs, one
// frame by frame.
struct TracerPair
{
    explicit TracerPair (int pickupType) : wholeRig (96000.0, pickupType), singleRig (96000.0, pickupType)
    {
        whole.prepare();
        single.prepare();
    }

    enginetest::PlaybackRig wholeRig, singleRig;
    TwiceRateTracer whole { wholeRig.bank }, single { singleRig.bank };
    std::uniform_real_distribution<double> value { -2e-5, 2e-5 };
};
} // namespace

// A run pushed at once keeps only what is read back: whatever the run's length against the
// interpolator's taps, the traced frames that follow are those of a frame-by-frame push,
// bit for bit.
TEST (TwiceRateTracer, RunsPushedAtOnceTraceAsFramePushedOneByOne)
{
    TracerPair pair (2);
    auto &whole = pair.whole, &single = pair.single;
    auto& value = pair.value;
    std::mt19937 random (11);
    StereoFrame frames[32];
    for (const int run : { 32, 1, 11, 12, 13, 25, 32, 5 })
    {
        for (int i = 0; i < run; ++i)
            frames[i] = { value (random), value (random) };
        whole.push (frames, run);
        for (int i = 0; i < run; ++i)
            single.push (frames + i, 1);

        for (int i = 0; i < 20; ++i)
        {
            const StereoFrame x { value (random), value (random) };
            const StereoFrame a = traceOne (whole, x, 0.1), b = traceOne (single, x, 0.1);
            ASSERT_EQ (std::memcmp (&a, &b, sizeof (a)), 0) << "after a run of " << run << ", frame " << i;
        }
    }
}

// Runs of any length, across the half-bands' history wraps and with pushes between them,
// trace as frames traced one by one, bit for bit.
TEST (TwiceRateTracer, RunsTraceAsFramesTracedOneByOne)
{
    TracerPair pair (3);
    auto &whole = pair.whole, &single = pair.single;
    auto& value = pair.value;
    std::mt19937 random (5);
    int frame = 0;
    for (const int run : { 1, 31, 32, 33, 7, 100, 64, 13, 200 })
    {
        std::vector<StereoFrame> in ((std::size_t) run), a ((std::size_t) run), b ((std::size_t) run);
        std::vector<double> radius ((std::size_t) run);
        for (int i = 0; i < run; ++i, ++frame)
        {
            in[(std::size_t) i] = { value (random), value (random) };
            radius[(std::size_t) i] = 0.14 - 2.0e-6 * frame; // the profile is rebuilt now and then
        }
        whole.process (in.data(), radius.data(), a.data(), run);
        for (int i = 0; i < run; ++i)
            b[(std::size_t) i] = traceOne (single, in[(std::size_t) i], radius[(std::size_t) i]);
        ASSERT_EQ (std::memcmp (a.data(), b.data(), sizeof (StereoFrame) * a.size()), 0) << "run of " << run;
        const int pushed = std::min (run, 5);
        whole.push (in.data(), pushed);
        single.push (in.data(), pushed);
    }
}
