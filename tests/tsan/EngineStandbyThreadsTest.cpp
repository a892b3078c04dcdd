// The model hand-over's threads: a standby made and prepared on the model thread while the
// audio thread runs the playing model, and handed over under the lock each block holds.
#include "engine/LatheEngine.h"
#include "product/processor/CoarsePlacementSet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace
{
constexpr double hostRate = 48000.0;
constexpr double rpm33 = 33.333333333333336;

void fillSine (StereoFrameBlock& block, std::int64_t first)
{
    block.count = 32;
    for (int i = 0; i < block.count; ++i)
        block[i] = { 0.3 * std::sin (0.01 * (double) (first + i)), 0.2 * std::cos (0.013 * (double) (first + i)) };
}
} // namespace

TEST (EngineStandbyThreads, AStandbyPreparedWhileTheAudioRunsIsHandedOverUnderTheBlocksLock)
{
    LatheEngine engine ([] { return std::make_unique<CoarsePlacementSet>(); });
    engine.prepare (3, hostRate);
    engine.setProjectRange (0, (std::int64_t) hostRate * 600, rpm33, hostRate);
    engine.model->manualMode = 0;
    engine.modelFade.off = false;
    engine.clearState();

    std::mutex callbackLock;
    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        StereoFrameBlock block;
        std::int64_t position = 0;
        while (! done)
        {
            const std::lock_guard<std::mutex> lock (callbackLock);
            fillSine (block, position);
            engine.processSubBlock (block, position, true, false);
            position += block.count;
            ++blocks;
        }
    });

    const struct
    {
        int mode;
        double rpm;
    } changes[] { { 0, rpm33 }, { 0, 45.0 }, { 2, 45.0 }, { 1, rpm33 } };
    for (const auto& change : changes)
    {
        for (const int seen = blocks.load(); blocks.load() < seen + 50;)
            std::this_thread::yield();
        auto fresh = engine.makeModel();
        LatheEngine::Standby standby;
        {
            const std::lock_guard<std::mutex> lock (callbackLock);
            standby = engine.makeStandby (std::move (fresh), change.mode, change.rpm);
        }
        LatheEngine::prepareStandby (standby);
        standby.model->manualMode = 0;
        {
            const std::lock_guard<std::mutex> lock (callbackLock);
            ASSERT_TRUE (engine.adopt (standby));
            engine.setProjectRange (0, (std::int64_t) hostRate * 600, change.rpm, hostRate);
        }
        standby.model.reset(); // the model replaced, freed off the audio thread's lock
    }
    done = true;
    audio.join();
    EXPECT_EQ (engine.oversamplingMode, 1);
    EXPECT_EQ (engine.model->rpm, rpm33);
}
