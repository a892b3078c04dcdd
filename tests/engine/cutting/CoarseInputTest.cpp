#include "engine/cutting/CoarseInput.h"
#include "engine/dsp/PlaybackEqualiser.h"
#include "tests/engine/cutting/FakeCoarseSet.h"
#include "product/processor/CoarsePlacementSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double rate = 44100.0;

// A side of ten seconds at 44.1 kHz: 226.15 samples per point.
struct CoarseInputRig
{
    explicit CoarseInputRig (std::int64_t begin = 0, std::int64_t end = 441000)
    {
        set.setRange (begin, end, 33.333333333333336, 0.5, rate);
        CoarseInput::restartWindow (set);
    }

    // Feeds [from, to) of a fixed programme in blocks of blockSize.
    void play (std::int64_t from, std::int64_t to, int blockSize = 32)
    {
        for (std::int64_t p = from; p < to; p += blockSize)
        {
            StereoFrameBlock block;
            block.count = static_cast<std::int32_t> (std::min<std::int64_t> (blockSize, to - p));
            for (int j = 0; j < block.count; ++j)
            {
                const double t = static_cast<double> (p + j) / rate;
                block[j] = { 0.5 * std::sin (2 * M_PI * 220 * t), 0.25 * std::sin (2 * M_PI * 330 * t) };
            }
            input.process (set, block, p);
        }
    }

    juce::MemoryBlock slots() const { return set.copyInput(); }

    // Points after the last recorded one are not written: they read as empty.
    float record (int point, int field) const
    {
        const auto block = slots();
        const auto at = (std::size_t) (point * 6 + field);
        return at * sizeof (float) < block.getSize() ? static_cast<const float*> (block.getData())[at] : -1.0f;
    }

    CoarsePlacementSet set;
    CoarseInput input;
};

struct CoarseInputFixture : ::testing::Test, CoarseInputRig
{
};
} // namespace

TEST_F (CoarseInputFixture, APointEnteredAtItsSecondFrameIsSkippedAndTheNextIsRecorded)
{
    input.prepare (0, 0);
    play (1, 1000); // point 0 begins at sample 0
    EXPECT_EQ (record (0, 0), -1.0f);
    EXPECT_NE (record (1, 0), -1.0f);
    EXPECT_NE (record (3, 0), -1.0f);
}

TEST_F (CoarseInputFixture, ASecondPassOverTheSameAudioChangesNothing)
{
    input.prepare (0, static_cast<std::int64_t> (std::ceil (0.3 * rate)));
    play (0, 44100);
    set.updateCoarsePlacement(); // consumes "changed"
    const auto first = slots();
    ASSERT_FALSE (set.hasChanged());

    CoarseInput::restartWindow (set);
    input.restart();
    play (0, 44100);
    EXPECT_EQ (slots(), first);
    EXPECT_FALSE (set.hasChanged());
}

TEST (CoarseInput, AWindowStartedAfreshGathersTheSameFramesAsAContinuedOne)
{
    // Without pre-emphasis the records depend only on which frames form each point.
    auto gatherFrom = [] (std::int64_t start)
    {
        enginetest::FakeCoarseSet side (std::make_shared<int> (0));
        side.setRange (0, 441000, 33.333333333333336, 0.5, rate);
        side.window.frames.resize (228);
        CoarseInput::restartWindow (side);
        CoarseInput input;
        StereoFrameBlock block;
        for (std::int64_t p = start; p < 4000; p += 32)
        {
            block.count = 32;
            for (int j = 0; j < 32; ++j)
                block[j] = { std::sin (0.01 * static_cast<double> (p + j)), 0.0 };
            input.process (side, block, p);
        }
        return side.stored;
    };
    const auto continued = gatherFrom (0);
    // Point 7 starts at ceil (7 * 226.15...) = 1584; a fresh start there records it whole.
    const auto fresh = gatherFrom (1584);
    ASSERT_FALSE (fresh.empty());
    EXPECT_EQ (fresh.front().first, 7);
    for (const auto& [point, record] : fresh)
        EXPECT_EQ (record, continued[static_cast<std::size_t> (point)].second) << point;
}

TEST_F (CoarseInputFixture, PreRollAndSettlingFramesAreIgnored)
{
    input.prepare (500, 300);
    play (0, 1200);
    // Points 0 to 3 lie inside the first 800 frames.
    for (int point = 0; point < 4; ++point)
        EXPECT_EQ (record (point, 0), -1.0f) << point;
    EXPECT_NE (record (4, 0), -1.0f);
}

TEST_F (CoarseInputFixture, ARecordHoldsTheExtremesAndTheLargestRisesScaledByTheRate)
{
    input.prepare (0, 0);
    StereoBiquadSection reference;
    designRiaaFilter (reference, 2, rate);
    double expectedRise = 0.0, previous = 0.0;
    StereoFrameBlock block;
    block.count = 32;
    for (std::int64_t p = 0; p < 256; p += 32)
    {
        for (int j = 0; j < 32; ++j)
        {
            const double x = 0.001 * static_cast<double> (p + j) * static_cast<double> (p + j);
            block[j] = { x, x }; // mid only
            StereoFrame filtered { x, 0.0 };
            reference.process (filtered);
            if (p + j > 0 && p + j < 227) // point 0 spans frames 0 .. 226
                expectedRise = std::max (expectedRise, filtered.left - previous);
            previous = filtered.left;
        }
        input.process (set, block, p);
    }
    EXPECT_LT (record (0, 0), record (0, 1));
    EXPECT_EQ (record (0, 2), 0.0f);
    EXPECT_EQ (record (0, 3), 0.0f);
    EXPECT_FLOAT_EQ (record (0, 4), static_cast<float> (expectedRise * rate));
    EXPECT_EQ (record (0, 5), 0.0f);
}

// The filter's history is kept across a block: frames one at a time, and blocks whose
// pre-roll and settling end part-way, must store the same records bit for bit; so must
// sides that begin and end part-way through a block, and a second pass that goes back into
// points already gathered.
TEST (CoarseInput, BlocksOfAnySizeStoreTheSameRecords)
{
    for (const auto& [begin, end] : { std::pair<std::int64_t, std::int64_t> { 0, 441000 }, { 1000, 15017 } })
    {
        SCOPED_TRACE (begin);
        CoarseInputRig single (begin, end), whole (begin, end);
        for (auto* f : { &single, &whole })
            f->input.prepare (500, 301);
        single.play (0, 20000, 1);
        whole.play (0, 20000, 33);
        single.play (4321, 9000, 1);
        whole.play (4321, 9000, 33);
        const auto expected = single.slots();
        ASSERT_GT (expected.getSize(), 41u * 24u);
        ASSERT_NE (static_cast<const float*> (expected.getData())[40 * 6], -1.0f);
        EXPECT_EQ (whole.slots(), expected);
    }
}
