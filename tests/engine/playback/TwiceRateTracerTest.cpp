#include "engine/playback/TwiceRateTracer.h"
#include "tests/engine/playback/PlaybackTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

// A run pushed at once keeps only what is read back: whatever the run's length against the
// interpolator's taps, the traced frames that follow are those of a frame-by-frame push,
// bit for bit.
TEST (TwiceRateTracer, RunsPushedAtOnceTraceAsFramePushedOneByOne)
{
    enginetest::PlaybackRig wholeRig (96000.0, 2), singleRig (96000.0, 2);
    TwiceRateTracer whole (wholeRig.bank), single (singleRig.bank);
    whole.prepare();
    single.prepare();

    std::mt19937 random (11);
    std::uniform_real_distribution<double> value (-2e-5, 2e-5);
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
            const StereoFrame a = whole.process (x, 0.1), b = single.process (x, 0.1);
            ASSERT_EQ (std::memcmp (&a, &b, sizeof (a)), 0) << "after a run of " << run << ", frame " << i;
        }
    }
}
