/*
 * Checks the data a processor keeps for each side of a disc, coarse audio points and a level
 * history, through its two ways out: snapshots to memory blocks and the hand-over to another
 * instance. Restoring sizes a side's storage from its begin and end times, so the tests set the
 * times first, restore, and only then record. The hand-over tests destroy one instance and look at
 * what the other holds afterwards; that depends on equal seeds, equal side times and the closing
 * instance not having played in realtime.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <vector>
#include <thread>

#include "product/processor/VmrGravoraVeAudioProcessor.h"

namespace
{
// Side offsets are expected in samples at this rate even where prepareToPlay has not been called.
constexpr double rate = 44100.0;

// A block with the empty mark (six -1.0 values) for every point, as states once held.
juce::MemoryBlock emptyRecordsBlock (int points)
{
    // MemoryBlock copies the floats, so the vector may go out of scope on return.
    const std::vector<float> marks ((std::size_t) points * AudioSlotRecord::numFields, -1.0f);
    return { marks.data(), marks.size() * sizeof (float) };
}

// Gives neighbouring points different values, so that a shifted record shows up: point 53 has x =
// 0.003 and starts -0.503, 0.503. The pattern repeats every 50 points, and no field reaches the
// empty mark of -1.
AudioSlotRecord recordFor (int point)
{
    AudioSlotRecord r;
    const float x = 0.001f * (float) (point % 50);
    r.values = { -0.5f - x, 0.5f + x, 0.1f, -0.1f, 0.2f + x, 0.05f };
    return r;
}

class PerSideDataTest : public testing::Test
{
protected:
    VmrGravoraVeAudioProcessor processor;

    // Changes the plan only; the engine's storage follows at the next restoreSide or
    // restorePerSideData.
    void setSide (int index, double begin, double end)
    {
        auto& side = processor.sides.discSides[(std::size_t) index];
        side.begin = begin;
        side.end = end;
    }

    std::size_t historySize (int index) const { return processor.engine.levelHistories[(std::size_t) index].slots.size(); }

    // Plays some points into side index's set and fills half of its level history.
    void record (int index)
    {
        auto& set = processor.getCoarseSet (index);
        // Storing every third point leaves gaps, which a snapshot has to keep as gaps.
        for (int point = 0; point < set.getPointCount(); point += 3)
            set.storePoint (point, recordFor (point));
        auto& history = processor.engine.levelHistories[(std::size_t) index];
        for (std::size_t i = 0; i < history.slots.size() / 2; ++i)
            history.slots[i] = { 0.5, 0.25, 0.1, 0.05 * (double) i };
    }

    // Snapshot results, one block per side, with the same index in both lists.
    std::vector<juce::MemoryBlock> audio, levels;
};
} // namespace

TEST_F (PerSideDataTest, LevelHistoryHoldsOneRecordPerThreeSecondsOfTheSide)
{
    struct Case
    {
        double begin, end;
        std::size_t records;
    };
    // A record needs three full seconds: 60 s give 20, while 2.9 s give none. Negative and NaN
    // lengths must give zero rather than reach a size conversion, and the cap of 2400 records is
    // 7200 s.
    const Case cases[] {
        { 0.0, 60.0, 20 },
        { 10.0, 12.9, 0 },                  // shorter than three seconds
        { 30.0, 5.0, 0 },                   // ends before it begins
        { 0.0, std::numeric_limits<double>::quiet_NaN(), 0 },
        { 0.0, 1.0e12, 2400 },              // cut to the longest side the coarse input holds
    };
    for (const auto& c : cases)
    {
        setSide (0, c.begin, c.end);
        processor.restoreSide ({}, 0);
        EXPECT_EQ (historySize (0), c.records) << c.begin << " .. " << c.end;
        // The offset follows the begin time even when the side has no records: 10 s gives 441000
        // samples.
        EXPECT_EQ (processor.engine.levelHistories[0].offset, (std::int64_t) (std::isfinite (c.begin) ? c.begin * rate : 0));
    }
}

TEST_F (PerSideDataTest, SnapshotThenRestoreIsTheIdentity)
{
    processor.sides.discSides.push_back (processor.sides.discSides.front());
    setSide (0, 0.0, 60.0);
    setSide (1, 100.0, 130.0);
    processor.sides.discSides[1].markers = { 4.0 };
    // Empty lists lay out both sides without data, which has to happen before record() can index
    // side 1.
    processor.restorePerSideData ({}, {});
    ASSERT_EQ (processor.engine.disc.sides.size(), 2u);
    record (0);
    record (1);

    processor.snapshotPerSideData (audio, levels);
    ASSERT_EQ (audio.size(), 2u);
    ASSERT_EQ (levels.size(), 2u);
    // 30 s at 195 points a second make 5850 points. Every third one is stored, so the last is 5847
    // and the block ends after 5848 records of six floats, 24 bytes each.
    EXPECT_EQ (audio[1].getSize(), (30u * 195u - 2u) * 24u); // up to the last point played
    // Unlike the audio block, this one keeps its unfilled tail: all 20 slots are written at 16
    // bytes each, though record() filled only ten.
    EXPECT_EQ (levels[0].getSize(), 20u * 16u);

    processor.restorePerSideData (audio, levels);
    std::vector<juce::MemoryBlock> audioAgain, levelsAgain;
    processor.snapshotPerSideData (audioAgain, levelsAgain);
    EXPECT_EQ (audioAgain, audio);
    EXPECT_EQ (levelsAgain, levels);
    EXPECT_NE (processor.getCoarseSet (1).takeLatestModel(), nullptr); // computed at once
}

TEST_F (PerSideDataTest, AnEmptyBlockEqualsOneOfEmptyRecords)
{
    setSide (0, 0.0, 20.0);
    processor.restoreSide ({}, 0);
    record (0);
    const int points = processor.getCoarseSet (0).getPointCount();

    processor.restoreSide ({}, 0);
    const auto fromEmpty = processor.getCoarseSet (0).copyInput();
    // Recorded again so that the second restore, too, has old data to clear.
    record (0);
    processor.restoreSide (emptyRecordsBlock (points), 0);

    // Sizes, not the blocks: JUCE compares two empty blocks by handing memcmp null pointers.
    EXPECT_EQ (fromEmpty.getSize(), 0u);
    EXPECT_EQ (processor.getCoarseSet (0).copyInput().getSize(), 0u);
}

TEST_F (PerSideDataTest, MissingOrRefusedBlocksLeaveTheirSidesEmpty)
{
    setSide (0, 0.0, 30.0);
    processor.restoreSide ({}, 0);
    record (0);
    const auto points = processor.getCoarseSet (0).getPointCount();

    auto block = emptyRecordsBlock (points);
    // One infinite value is enough for the whole block to be refused. The levels list is left
    // empty to cover the missing case, and what record() stored must survive neither.
    static_cast<float*> (block.getData())[0] = std::numeric_limits<float>::infinity();
    processor.restorePerSideData ({ block }, {});

    EXPECT_EQ (processor.getCoarseSet (0).copyInput().getSize(), 0u);
    // A left peak of -1 marks a slot in which nothing has been recorded.
    for (const auto& slot : processor.engine.levelHistories[0].slots)
        EXPECT_EQ (slot.peakLeft, -1.0);
}

TEST_F (PerSideDataTest, ImplicitProjectRestoresOneSideWhateverTheListsHold)
{
    processor.sides.discSides.clear();
    processor.sides.implicitSingleSide = true;
    processor.controller.setStringStates ({ { "project_begin_time_sec", "0:00:00.000" },
                                            { "project_end_time_sec", "0:00:09.000" } },
                                          false);
    // Three entries in each list, but the side count comes from the implicit project: one side of
    // 9 s, hence three history records.
    processor.restorePerSideData ({ {}, {}, {} }, { {}, {}, {} });

    EXPECT_EQ (processor.engine.disc.sides.size(), 1u);
    EXPECT_EQ (historySize (0), 3u);
    processor.snapshotPerSideData (audio, levels);
    EXPECT_EQ (audio.size(), 1u);
}

TEST_F (PerSideDataTest, SideIndicesWithoutASideChangeNothing)
{
    setSide (0, 0.0, 60.0);
    processor.restoreSide ({}, 0);
    // The plan has one side, so 1 is just past the end and -1 lies before the start; both must be
    // ignored.
    processor.restoreSide ({}, 1);
    processor.restoreSide ({}, -1);
    EXPECT_EQ (historySize (0), 20u);
}

//==============================================================================
namespace
{
// Two instances of one project: same seed, same side times.
struct Twins
{
    // Held by pointer because destroying it is what triggers the hand-over; live has to outlast
    // it.
    std::unique_ptr<VmrGravoraVeAudioProcessor> offline = std::make_unique<VmrGravoraVeAudioProcessor>();
    VmrGravoraVeAudioProcessor live;

    explicit Twins (bool sameSeed = true)
    {
        // Without this copy each instance keeps a seed of its own, and the two count as strangers.
        if (sameSeed)
            live.seed = offline->seed;
        for (auto* p : { offline.get(), &live })
        {
            p->sides.discSides.front().end = 30.0;
            p->applySideSettings();
            p->restorePerSideData ({}, {});
        }
        auto& set = offline->getCoarseSet (0);
        for (int point = 0; point < set.getPointCount(); point += 2)
            set.storePoint (point, recordFor (point));
        // Slot 3 covers 9 to 12 s of the 30 s side. Its left peak of 0.5, against -1 when empty,
        // tells the tests below whether data has passed.
        offline->engine.levelHistories[0].slots[3] = { 0.5, 0.4, 0.3, 0.2 };
    }

    // Needs offline to be alive still, so call it before the reset.
    bool liveHoldsTheOfflineData()
    {
        std::vector<juce::MemoryBlock> a, l, liveA, liveL;
        offline->snapshotPerSideData (a, l);
        live.snapshotPerSideData (liveA, liveL);
        return a == liveA && l == liveL;
    }
};

// setNonRealtime is not called, so the block counts as realtime playing, after which closing the
// instance must hand nothing over.
void processOneRealtimeBlock (juce::AudioProcessor& p)
{
    juce::AudioBuffer<float> buffer (2, 64);
    buffer.clear();
    juce::MidiBuffer midi;
    p.prepareToPlay (rate, 64);
    p.processBlock (buffer, midi);
}
} // namespace

TEST (ProcessorHandOver, OfflineInstanceHandsItsDataToItsTwin)
{
    Twins twins;
    // Makes sure the live twin starts out different, so that a later match can only come from the
    // hand-over.
    ASSERT_FALSE (twins.liveHoldsTheOfflineData());
    std::vector<juce::MemoryBlock> audio, levels;
    twins.offline->snapshotPerSideData (audio, levels);

    twins.offline.reset();

    std::vector<juce::MemoryBlock> received, receivedLevels;
    twins.live.snapshotPerSideData (received, receivedLevels);
    EXPECT_EQ (received, audio);
    EXPECT_EQ (receivedLevels, levels);
}

TEST (ProcessorHandOver, NothingPassesToAnotherSeedOrFromARealtimeInstance)
{
    {
        Twins strangers (false);
        strangers.offline.reset();
        EXPECT_EQ (strangers.live.engine.levelHistories[0].slots[3].peakLeft, -1.0);
    }
    {
        Twins twins;
        processOneRealtimeBlock (*twins.offline);
        twins.offline.reset();
        EXPECT_EQ (twins.live.engine.levelHistories[0].slots[3].peakLeft, -1.0);
    }
    {
        Twins twins;
        // 33 s make 11 history slots against the twin's 10, so the records would no longer fit the
        // same layout.
        twins.live.sides.discSides.front().end = 33.0; // other section times
        twins.live.restorePerSideData ({}, {});
        twins.offline.reset();
        EXPECT_EQ (twins.live.engine.levelHistories[0].slots[3].peakLeft, -1.0);
    }
}

// A closing instance looks for its twin among the live ones, which a processor joins in its
// base class, before its own members are set: one being made on another thread meanwhile
// takes nothing until it is whole (ThreadSanitizer reported the closing one reading the seed
// the new one was still writing).
TEST (ProcessorHandOver, AnInstanceBeingMadeTakesNothingUntilItIsWhole)
{
    std::atomic<bool> closing { true };
    std::thread maker ([&closing] {
        while (closing)
            VmrGravoraVeAudioProcessor made;
    });
    for (int i = 0; i < 10; ++i)
    {
        Twins twins;
        std::vector<juce::MemoryBlock> audio, levels, received, receivedLevels;
        twins.offline->snapshotPerSideData (audio, levels);
        twins.offline.reset();
        twins.live.snapshotPerSideData (received, receivedLevels);
        EXPECT_EQ (received, audio) << "close " << i;
    }
    // Has to come before join(), as the maker loops until it sees the flag cleared.
    closing = false;
    maker.join();
}

TEST (ProcessorHandOver, TwinReceivesWhileItRenders)
{
    Twins twins;
    std::vector<juce::MemoryBlock> audio, levels;
    twins.offline->snapshotPerSideData (audio, levels);
    // In manual mode the live twin's rendering records no audio of its own.
    twins.live.controller.getManager().getParameter (ProductParameters::HostPlayHeadSync).setValue (false, 0.0);
    // Prepared before the thread starts, since prepareToPlay must not run alongside processBlock.
    twins.live.prepareToPlay (rate, 64);

    std::atomic<bool> rendering { true };
    std::thread audioThread ([&] {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        std::int64_t position = 0;
        while (rendering)
        {
            buffer.clear();
            // What the audio driver does around a block: it holds the callback lock
            // while it writes the side's level history.
            const juce::ScopedLock lock (twins.live.getCallbackLock());
            twins.live.processBlock (buffer, midi);
            for (int i = 0; i < 64; ++i)
                twins.live.engine.levelHistories[0].add ({}, position++);
        }
    });

    // The hand-over happens here, while the audio thread is still taking and releasing the
    // callback lock.
    twins.offline.reset();
    rendering = false;
    audioThread.join();

    std::vector<juce::MemoryBlock> received, receivedLevels;
    twins.live.snapshotPerSideData (received, receivedLevels);
    // Only the audio is compared: the rendering thread writes to the level history itself, so its
    // levels may rightly differ from the offline ones.
    EXPECT_EQ (received, audio);
}
