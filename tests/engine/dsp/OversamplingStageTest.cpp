#include "engine/dsp/OversamplingStage.h"

#include <gtest/gtest.h>

TEST (OversamplingStage, ChoiceFollowsTheQualityModeAndRate)
{
    const struct
    {
        int mode;
        double fs;
        int factor, stage;
    } cases[] {
        { 0, 44100.0, 2, 0 },  { 0, 48000.0, 2, 0 },  { 0, 48001.0, 1, -1 }, { 0, 96000.0, 1, -1 },
        { 1, 44100.0, 4, 1 },  { 1, 88199.0, 4, 1 },  { 1, 88200.0, 2, 2 },  { 1, 176399.0, 2, 2 },
        { 1, 176400.0, 1, -1 }, { 2, 44100.0, 8, 3 }, { 2, 88200.0, 4, 4 },  { 2, 176400.0, 2, 5 },
        { 2, 352799.0, 2, 5 }, { 2, 352800.0, 1, -1 },
    };
    for (const auto& c : cases)
    {
        const auto choice = chooseOversampling (c.mode, c.fs);
        ASSERT_TRUE (choice.has_value());
        EXPECT_EQ (choice->factor, c.factor) << c.mode << " " << c.fs;
        EXPECT_EQ (choice->stage, c.stage) << c.mode << " " << c.fs;
    }
    EXPECT_FALSE (chooseOversampling (3, 44100.0).has_value());
    EXPECT_FALSE (chooseOversampling (-1, 44100.0).has_value());
}

TEST (OversamplingStage, BuildsBothResamplersFromOneKernel)
{
    const OversamplingStage stage (8, 689, 2);
    EXPECT_EQ (stage.factor, 8);
    EXPECT_EQ (stage.length, 689);
    EXPECT_EQ (stage.upsampler.getBranches().size(), 8u);
    EXPECT_EQ (stage.upsampler.getKernelLength(), 689u);
    EXPECT_EQ (stage.downsampler.getFactor(), 8u);
    EXPECT_EQ (stage.getLatency(), 344 + static_cast<int> (stage.downsampler.getTaps() / 2));
}

TEST (OversamplingStage, AlignmentPadsThePathToWholeHostSamples)
{
    const struct
    {
        int latency, factor, padding;
    } cases[] { { 344, 4, 0 }, { 345, 4, 3 }, { 346, 4, 2 }, { 347, 4, 1 }, { 172, 2, 0 },
                { 173, 2, 1 }, { 688, 8, 0 }, { 700, 8, 4 }, { 0, 1, 0 }, { 17, 1, 0 } };
    for (const auto& c : cases)
    {
        EXPECT_EQ (alignmentFor (c.latency, c.factor), c.padding) << c.latency << " " << c.factor;
        EXPECT_EQ ((c.latency + alignmentFor (c.latency, c.factor)) % c.factor, 0);
    }
}
