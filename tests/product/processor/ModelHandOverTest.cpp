#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "DriverTestSupport.h"
#include "support/AudioThread.h"
#include "support/HostRender.h"
#include "support/RealtimeGuard.h"

using namespace ProductParameters;
using drivertest::FakePlayHead;

namespace
{
constexpr int blockSize = 64;
constexpr double fs = 48000.0;

// A processor rendering 64-frame blocks at 48 kHz in real time, the transport rolling.
struct ModelHandOver : public drivertest::ProcessorFixture
{
    FakePlayHead playHead;

    ModelHandOver()
    {
        playHead.sampleRate = fs;
        playHead.seconds = 1.0;
        processor.setPlayHead (&playHead);
        prepare (fs, blockSize);
    }

    // One block of a tone as the host's audio thread renders it.
    void renderBlock (juce::AudioBuffer<float>& block)
    {
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < blockSize; ++j)
                block.setSample (ch, j, 0.3f * (float) std::sin (0.05 * (samplesRendered + j)));
        testsupport::renderAsHost (processor, block, midi);
        playHead.seconds += blockSize / fs;
        samplesRendered += blockSize;
    }

    // The host's audio thread automates index to plain value between two blocks and renders
    // on until no model waits to be handed over, 100 blocks more; returns what that thread did
    // from the change on.
    testsupport::RealtimeCounts automate (int index, double value)
    {
        testsupport::RealtimeCounts counts;
        testsupport::renderWhileMessageLoopRuns ([&] {
            juce::AudioBuffer<float> block (2, blockSize);
            for (int b = 0; b < 200; ++b)
                renderBlock (block);
            auto& changed = parameter (index);
            const float normalised = changed.valueToNormalised (value);
            testsupport::RealtimeGuard guard;
            changed.setNormalisedValue (false, Parameter::allChanges & ~Parameter::hostChange, normalised);
            for (int b = 0; b < 100 || processor.isModelRebuildPending(); ++b)
            {
                renderBlock (block);
                // Gives the refresh thread its turn, as a host's audio period does.
                std::this_thread::sleep_for (std::chrono::microseconds (200));
            }
            counts = guard.stop();
        });
        return counts;
    }

    std::int64_t samplesRendered = 0;
};
} // namespace

// Automation of any parameter in real time allocates, frees and locks nothing on the audio
// thread; a new quality or speed is prepared off it and handed over.
TEST_F (ModelHandOver, AutomationAllocatesAndLocksNothingOnTheAudioThread)
{
    struct Case
    {
        int index;
        double value;
    };
    const Case cases[] { { Quality, 0.0 },           { Quality, 1.0 },          { DiscSpeedRPM, 1.0 },
                         { DiscSpeedRPM, 4.0 },      { GrooveWidthPreset, 1.0 }, { PitchModePreset, 1.0 },
                         { PitchModePreset, 0.0 },   { ImperialDistances, 1.0 }, { HPSlope, 2.0 },
                         { ReportPreviewLatency, 1.0 }, { PickupType, 3.0 },     { PickupType, 0.0 },
                         { DiscDiameterType, 0.0 } };
    for (const auto& c : cases)
    {
        const auto counts = automate (c.index, c.value);
        EXPECT_EQ (counts.allocations, 0) << parameter (c.index).getID() << " = " << c.value;
        EXPECT_EQ (counts.deallocations, 0) << parameter (c.index).getID() << " = " << c.value;
        EXPECT_EQ (counts.mutexLocks, 0) << parameter (c.index).getID() << " = " << c.value;
    }
    EXPECT_EQ (processor.engine.oversamplingMode, 1);
    EXPECT_EQ (processor.engine.oversamplingFactor, 4);
    EXPECT_DOUBLE_EQ (processor.engine.model->rpm, 78.0);
    EXPECT_DOUBLE_EQ (processor.getCoarseSet (0).getRpm(), 78.0);
}

// After the hand-over the output is what a processor prepared at the new quality gives.
TEST_F (ModelHandOver, OutputAfterAQualityHandOverIsThatOfAFreshPrepare)
{
    automate (Quality, 0.0);
    ASSERT_EQ (processor.engine.oversamplingMode, 0);

    VmrGravoraVeAudioProcessor fresh;
    FakePlayHead freshHead;
    freshHead.sampleRate = fs;
    freshHead.seconds = playHead.seconds;
    fresh.setClock (clock);
    fresh.setPlayHead (&freshHead);
    fresh.seed = processor.seed;
    fresh.controller.getManager().getParameter (Quality).setValue (false, 0.0);
    fresh.prepareToPlay (fs, blockSize);
    // Both start from cleared states; the hand-over's is the same fade-in from silence.
    processor.engine.clearState();
    processor.hostBypassDelay.clear();
    fresh.engine.clearState();

    juce::AudioBuffer<float> block (2, blockSize), freshBlock (2, blockSize);
    for (int b = 0; b < 400; ++b)
    {
        renderBlock (block);
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < blockSize; ++j)
                freshBlock.setSample (ch, j, 0.3f * (float) std::sin (0.05 * (samplesRendered - blockSize + j)));
        testsupport::renderAsHost (fresh, freshBlock, midi);
        freshHead.seconds += blockSize / fs;
        for (int ch = 0; ch < 2; ++ch)
            for (int j = 0; j < blockSize; ++j)
                ASSERT_EQ (block.getSample (ch, j), freshBlock.getSample (ch, j)) << "block " << b << " frame " << j;
    }
}

// An offline render changes the quality and the speed in its render calls, when the
// dispatch reaches them, with nothing left for the refresh thread.
TEST_F (ModelHandOver, OfflineRenderChangesQualityAndSpeedInPlace)
{
    processor.setNonRealtime (true);
    parameter (Quality).setNormalisedValue (false, Parameter::allChanges & ~Parameter::hostChange, 0.0f);
    parameter (DiscSpeedRPM).setNormalisedValue (false, Parameter::allChanges & ~Parameter::hostChange,
                                                 parameter (DiscSpeedRPM).valueToNormalised (1.0));
    juce::AudioBuffer<float> block (2, blockSize);
    for (int b = 0; b < 50; ++b) // every parameter's turn in the dispatch comes within 50 blocks
        renderBlock (block);
    EXPECT_FALSE (processor.isModelRebuildPending());
    EXPECT_EQ (processor.engine.oversamplingMode, 0);
    EXPECT_DOUBLE_EQ (processor.engine.model->rpm, 45.0);
}

// A program change on the message thread leaves a new quality to the refresh thread, which
// hands it over while the host renders.
TEST_F (ModelHandOver, ProgramChangeHandsTheNewQualityOverWhileRendering)
{
    processor.controller.getManager().getParameter (Quality).setValue (false, 0.0);
    processor.notifyParametersChanged();
    testsupport::renderWhileMessageLoopRuns ([&] {
        juce::AudioBuffer<float> block (2, blockSize);
        for (int b = 0; b < 100 || processor.isModelRebuildPending(); ++b)
        {
            renderBlock (block);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });
    EXPECT_EQ (processor.engine.oversamplingMode, 0);
}
