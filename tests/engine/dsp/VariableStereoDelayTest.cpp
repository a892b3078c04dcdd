#include "engine/dsp/VariableStereoDelay.h"
#include "tests/support/RealtimeGuard.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Frames 1, 2, 3 ... (the right channel negated) through the delay, count at a time; the
// left channel of what comes out.
std::vector<double> run (VariableStereoDelay& delay, int& next, int count)
{
    std::vector<StereoFrame> x;
    for (int i = 0; i < count; ++i, ++next)
        x.push_back ({ (double) next, (double) -next });
    delay.process (x.data(), count);
    std::vector<double> left;
    for (const auto& frame : x)
    {
        EXPECT_EQ (frame.right, -frame.left);
        left.push_back (frame.left);
    }
    return left;
}
} // namespace

// A new delay reads from further back or nearer in what was written, without a gap of
// silence; frames from before a clear, or never written, read as silence.
TEST (VariableStereoDelay, ANewDelayReadsWhatWasWrittenThatLongAgo)
{
    struct Step
    {
        enum { setDelay, clear } action;
        std::uint32_t delay;
        std::vector<double> expected; // of the next frames
    };
    const Step steps[] {
        { Step::setDelay, 0, { 1, 2, 3 } },
        { Step::setDelay, 2, { 2, 3, 4, 5 } },  // frames 4 .. 7 read 2 back: no gap
        { Step::setDelay, 5, { 3, 4, 5, 6 } },  // frames 8 .. 11 read 5 back: 3 .. 6 again
        { Step::setDelay, 1, { 11, 12, 13 } },  // frames 12 .. 14 read 1 back: 8 .. 10 skipped
        { Step::clear, 1, { 0, 15, 16 } },      // frame 14 was before the clear
        { Step::setDelay, 9, { 0, 0, 0, 0, 0, 0, 15, 16, 17 } }, // no frame 9 back yet
        { Step::setDelay, 50, { 17, 18, 19 } }, // at most the room: 10 back
    };
    VariableStereoDelay delay;
    delay.reserve (10);
    int next = 1;
    for (const auto& step : steps)
    {
        if (step.action == Step::clear)
            delay.clear();
        else
            delay.setDelay (step.delay);
        EXPECT_EQ (run (delay, next, (int) step.expected.size()), step.expected) << "delay " << delay.getDelay();
    }
    EXPECT_EQ (delay.getDelay(), 10u);
}

TEST (VariableStereoDelay, WithoutRoomItPassesItsInputAndChangesAllocateNothing)
{
    VariableStereoDelay none;
    none.setDelay (4);
    int next = 1;
    EXPECT_EQ (run (none, next, 3), (std::vector<double> { 1, 2, 3 }));
    EXPECT_EQ (none.getDelay(), 0u);

    VariableStereoDelay delay;
    delay.reserve (48000);
    std::vector<StereoFrame> x (32);
    testsupport::RealtimeGuard guard;
    for (const std::uint32_t frames : { 0u, 47999u, 48000u, 100000u, 3u })
    {
        delay.setDelay (frames);
        delay.process (x.data(), (int) x.size());
        delay.clear();
    }
    EXPECT_TRUE (guard.stop().isClean());
}

// A second reader at a delay of its own gets, for the frames just written, what a delay of
// that length would have given them; frames overwritten, or before a clear, read as silence.
TEST (VariableStereoDelay, ReadBackGivesTheLastFramesAtAnotherDelay)
{
    struct Read
    {
        int count;
        std::uint32_t other;
        std::vector<double> expected;
    };
    const Read reads[] {
        { 3, 0, { 10, 11, 12 } },
        { 3, 2, { 8, 9, 10 } },
        { 3, 9, { 0, 2, 3 } }, // frame 1 is overwritten: the room holds 2 .. 12
        { 1, 50, { 2 } },      // at most the room: 10 back
    };
    VariableStereoDelay delay;
    delay.reserve (10);
    delay.setDelay (2);
    int next = 1;
    run (delay, next, 12);
    for (const auto& read : reads)
    {
        std::vector<StereoFrame> out ((std::size_t) read.count);
        delay.readBack (out.data(), read.count, read.other);
        std::vector<double> left;
        for (const auto& frame : out)
            left.push_back (frame.left);
        EXPECT_EQ (left, read.expected) << read.count << " frames at " << read.other;
    }
    delay.clear();
    StereoFrame out[2] { { 1.0, 1.0 }, { 1.0, 1.0 } };
    delay.readBack (out, 2, 0);
    EXPECT_EQ (out[0].left, 0.0);
    EXPECT_EQ (out[1].right, 0.0);
}
