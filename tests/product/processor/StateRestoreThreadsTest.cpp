#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <thread>

#include "tests/product/processor/ProcessorTestSupport.h"

using namespace processortest;

// The message thread restores projects of different side counts while an audio thread
// renders under the callback lock and switches the quality mode, which takes the
// refresh mutex inside that lock. The restore takes the locks in the same order, so it
// always finishes; a watchdog ends the run instead of hanging when it does not.
TEST (StateRestoreThreads, RestoreFinishesWhileTheAudioThreadChangesQuality)
{
    VmrGravoraVeAudioProcessor p;
    prepareAt (p, 44100.0);
    command (p, ProcessorCommandId::SetProjectRange, range (0.0, 20.0));
    juce::MemoryBlock oneSide, threeSides;
    p.getStateInformation (oneSide);
    command (p, ProcessorCommandId::AddSide, 30.0);
    command (p, ProcessorCommandId::AddSide, 60.0);
    p.getStateInformation (threeSides);

    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        StereoFrameBlock block;
        block.count = 32;
        std::int64_t position = 0;
        for (int n = 0; ! stop; ++n)
        {
            const juce::ScopedLock lock (p.getCallbackLock());
            if (n % 50 == 0)
                p.setQualityMode ((n / 50) % 2);
            block.frames.fill ({ 0.1, -0.1 });
            p.engine.processSubBlock (block, position, true, false);
            position += block.count * p.engine.oversamplingFactor;
        }
    });

    auto restores = std::async (std::launch::async, [&] {
        for (int i = 0; i < 20; ++i)
        {
            const auto& state = i % 2 == 0 ? threeSides : oneSide;
            p.setStateInformation (state.getData(), (int) state.getSize());
        }
    });
    if (restores.wait_for (std::chrono::seconds (120)) != std::future_status::ready)
    {
        ADD_FAILURE() << "the restore did not finish: the locks deadlocked";
        std::_Exit (1);
    }
    stop = true;
    audio.join();
    EXPECT_EQ (p.sides.getSideCount(), 1);
    EXPECT_EQ (p.engine.disc.sides.size(), 1u);
}
