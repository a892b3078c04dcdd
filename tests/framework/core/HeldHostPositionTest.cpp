/*
 * Checks how a playback position is carried across blocks for which the host gives none. Each
 * startBlock call passes what the host told, possibly nothing, with the block's frame count and
 * sample rate, and get then returns the position at the start of that block. Told positions
 * replace the held one, and blocks without one move it on only while playing.
 */
#include <gtest/gtest.h>

#include "framework/core/HeldHostPosition.h"

namespace
{
using PositionInfo = juce::AudioPlayHead::PositionInfo;

// Keeps the time fields in agreement for 48000 frames a second and 120 beats a minute, where a
// beat lasts 24000 frames: 48000 samples are 1.0 second and 2.0 beats.
PositionInfo toldAt (std::int64_t samples, bool playing)
{
    PositionInfo info;
    info.setTimeInSamples (samples);
    info.setTimeInSeconds ((double) samples / 48000.0);
    info.setBpm (120.0);
    info.setPpqPosition ((double) samples / 24000.0);
    info.setHostTimeNs (1234u);
    info.setIsPlaying (playing);
    return info;
}
} // namespace

TEST (HeldHostPosition, NothingUntilTheHostTellsAPosition)
{
    HeldHostPosition position;
    position.startBlock ({}, 512, 48000.0);
    position.startBlock ({}, 512, 48000.0);
    EXPECT_FALSE (position.get().hasValue());
}

// Frames of the blocks since the host last told its position, 120 beats a minute.
TEST (HeldHostPosition, PlayingMovesOnByTheFramesRenderedSinceAndStoppedStands)
{
    HeldHostPosition position;
    position.startBlock (toldAt (48000, true), 512, 48000.0);
    EXPECT_EQ (position.get()->getHostTimeNs(), juce::Optional<std::uint64_t> (1234u));
    position.startBlock ({}, 256, 48000.0);
    position.startBlock ({}, 100, 48000.0);

    auto info = *position.get();
    // 768 is 512 + 256, the blocks already finished. The 100 frames of the current block do not
    // count, since the position is that of its start.
    EXPECT_EQ (*info.getTimeInSamples(), 48000 + 768);
    EXPECT_DOUBLE_EQ (*info.getTimeInSeconds(), 1.0 + 768 / 48000.0);
    EXPECT_DOUBLE_EQ (*info.getPpqPosition(), 2.0 + 768 / 24000.0);
    EXPECT_TRUE (info.getIsPlaying());
    // The host time belongs to the moment the host told it, so a position moved on from there
    // carries none.
    EXPECT_FALSE (info.getHostTimeNs().hasValue());

    position.startBlock (toldAt (96000, false), 512, 48000.0);
    position.startBlock ({}, 512, 48000.0);
    position.startBlock ({}, 512, 48000.0);
    info = *position.get();
    EXPECT_EQ (*info.getTimeInSamples(), 96000);
    EXPECT_DOUBLE_EQ (*info.getPpqPosition(), 4.0);
    EXPECT_FALSE (info.getIsPlaying());
}

// An LV2 host that has told nothing yet: the transport stands at the start until it tells.
TEST (HeldHostPosition, AnAssumedPositionStandsUntilTheHostTellsOne)
{
    HeldHostPosition position (HeldHostPosition::standingAtStart());
    for (int i = 0; i < 3; ++i)
        position.startBlock ({}, 512, 48000.0);
    ASSERT_TRUE (position.get().hasValue());
    EXPECT_EQ (*position.get()->getTimeInSamples(), 0);
    EXPECT_FALSE (position.get()->getIsPlaying());

    position.startBlock (toldAt (96000, true), 512, 48000.0);
    position.startBlock ({}, 512, 48000.0);
    // Counts from the told position alone: one block of 512, with nothing from the three blocks
    // before it.
    EXPECT_EQ (*position.get()->getTimeInSamples(), 96000 + 512);
}
