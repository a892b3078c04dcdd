/*
 * Drives a level history through single-sample adds and through float records, then reads its
 * slots directly. A slot holds peak and mean square for left and right, and all four at -1 mark it
 * as unwritten. Frames gather in a running accumulation that reaches a slot only when the whole
 * slot was heard without a gap. Loading replaces the slots and drops that accumulation.
 */
#include "engine/LevelHistory.h"

#include <gtest/gtest.h>

namespace
{
LevelHistory historyOf (int slots, std::int32_t slotLength)
{
    LevelHistory h;
    h.slotLength = slotLength;
    h.setRange (static_cast<std::int64_t> (slots) * slotLength, 0);
    return h;
}

bool isEmpty (const LevelHistory::Slot& s)
{
    return s.peakLeft == -1.0 && s.peakRight == -1.0 && s.meanSquareLeft == -1.0 && s.meanSquareRight == -1.0;
}

juce::MemoryBlock recordsOf (std::initializer_list<float> values)
{
    juce::MemoryOutputStream out;
    for (float v : values)
        out.writeFloat (v);
    return out.getMemoryBlock();
}
} // namespace

TEST (LevelHistory, OneSlotPerCompleteSlotLengthOfTheSpan)
{
    LevelHistory h;
    h.slotLength = 132300;
    // 441000 samples hold 3.33 slots of 132300, and the incomplete fourth gets no entry.
    h.setRange (10 * 44100, 500);
    EXPECT_EQ (h.slots.size(), 3u);
    EXPECT_EQ (h.offset, 500);
    EXPECT_TRUE (isEmpty (h.slots[2]));
}

TEST (LevelHistory, AccumulationStartsAtASlotBoundaryAndStoresAFullSlot)
{
    auto h = historyOf (3, 132300);
    h.add ({ 0.9, 0.9 }, 132299); // mid-slot: dropped
    EXPECT_EQ (h.count, 0);
    // The alternating sign on the right shows that the peak is a magnitude: 0.25, with mean square
    // 0.0625.
    for (std::int64_t e = 132300; e < 2 * 132300; ++e)
        h.add ({ 0.5, e % 2 == 0 ? -0.25 : 0.25 }, e);

    EXPECT_TRUE (isEmpty (h.slots[0]));
    EXPECT_DOUBLE_EQ (h.slots[1].peakLeft, 0.5);
    EXPECT_DOUBLE_EQ (h.slots[1].peakRight, 0.25);
    EXPECT_NEAR (h.slots[1].meanSquareLeft, 0.25, 1e-12);
    EXPECT_NEAR (h.slots[1].meanSquareRight, 0.0625, 1e-12);
    EXPECT_EQ (h.count, 0);
}

TEST (LevelHistory, AJumpRestartsTheSlotAndSlotsBeyondTheHistoryStayUnwritten)
{
    auto h = historyOf (1, 100);
    for (std::int64_t e = 0; e < 50; ++e)
        h.add ({ 1.0, 1.0 }, e);
    h.add ({ 1.0, 1.0 }, 70); // discontinuity inside slot 0: dropped until slot 1 begins
    EXPECT_EQ (h.count, 0);
    // Sample 100 is a slot boundary, so gathering resumes there, but index 1 is already past the
    // single slot. Finishing it must neither write nor grow the vector.
    for (std::int64_t e = 100; e < 300; ++e)
        h.add ({ 1.0, 1.0 }, e); // slots 1 and 2 lie beyond the history
    EXPECT_EQ (h.slots.size(), 1u);
    EXPECT_TRUE (isEmpty (h.slots[0]));
}

TEST (LevelHistory, SaveAndLoadRoundTrip)
{
    auto h = historyOf (3, 4);
    h.slots[0] = { 0.5, 0.25, 0.125, 0.0625 };
    h.slots[2] = { 1.0, 0.75, 0.5, 0.25 };
    const auto block = h.save();
    // Three slots of four 4-byte floats make 48 bytes, so the unwritten middle slot is saved too.
    EXPECT_EQ (block.getSize(), 48u);

    auto copy = historyOf (3, 4);
    ASSERT_TRUE (copy.load (block));
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (copy.slots[i].peakLeft, h.slots[i].peakLeft);
        EXPECT_EQ (copy.slots[i].meanSquareRight, h.slots[i].meanSquareRight);
    }
    EXPECT_EQ (historyOf (0, 4).save().getSize(), 0u);
}

TEST (LevelHistory, LoadingFillsCompleteRecordsOnly)
{
    // 40 bytes: two records and a partial one, into three slots.
    auto h = historyOf (3, 4);
    // Stale values and a half-gathered slot are planted here. Loading must clear both, or old
    // audio would mix with the loaded history.
    h.slots[2] = { 9.0, 9.0, 9.0, 9.0 };
    h.count = 2;
    h.lastIndex = 1;
    ASSERT_TRUE (h.load (recordsOf ({ 1, 2, 3, 4, 5, 6, 7, 8, 11, 12 })));
    EXPECT_EQ (h.slots[0].peakLeft, 1.0);
    EXPECT_EQ (h.slots[1].meanSquareRight, 8.0);
    EXPECT_TRUE (isEmpty (h.slots[2]));
    EXPECT_EQ (h.count, 0);
    EXPECT_EQ (h.lastIndex, -1);

    // Extra records are ignored; the slot count stays.
    auto small = historyOf (1, 4);
    ASSERT_TRUE (small.load (recordsOf ({ 1, 2, 3, 4, 5, 6, 7, 8 })));
    EXPECT_EQ (small.slots.size(), 1u);
    EXPECT_EQ (small.slots[0].meanSquareRight, 4.0);
}

TEST (LevelHistory, ANonFiniteRecordIsRefusedAndChangesNothing)
{
    auto h = historyOf (2, 4);
    h.slots[0] = { 0.5, 0.5, 0.5, 0.5 };
    // The first record is valid and only the second holds the NaN. Slot 0 staying at 0.5 shows
    // that nothing is written before the whole block has been checked.
    EXPECT_FALSE (h.load (recordsOf ({ 1, 2, 3, 4, 1, std::numeric_limits<float>::quiet_NaN(), 3, 4 })));
    EXPECT_EQ (h.slots[0].peakLeft, 0.5);
    EXPECT_TRUE (isEmpty (h.slots[1]));
}
