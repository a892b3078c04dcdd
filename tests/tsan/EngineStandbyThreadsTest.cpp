// The model hand-over's threads: a standby made and prepared on the model thread while the
// audio thread runs the playing model, offered to the audio thread, which takes it over at a
// block's start while the refresh work goes on over the same disc.
#include "engine/LatheEngine.h"
#include "engine/StandbyExchange.h"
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

TEST (EngineStandbyThreads, AStandbyPreparedWhileTheAudioRunsIsTakenOverAtABlocksStart)
{
    LatheEngine engine ([] { return std::make_unique<CoarsePlacementSet>(); });
    engine.prepare (3, hostRate);
    engine.setProjectRange (0, (std::int64_t) hostRate * 600, rpm33, hostRate);
    engine.model->manualMode = 0;
    engine.modelFade.off = false;
    engine.clearState();

    std::mutex callbackLock; // taken for a block, and to make a standby
    StandbyExchange standbys;
    std::atomic<bool> done { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&] {
        StereoFrameBlock block;
        std::int64_t position = 0;
        while (! done)
        {
            const std::lock_guard<std::mutex> lock (callbackLock);
            if (auto* standby = standbys.take())
            {
                const DiscHold hold (engine.disc);
                if (hold.isHeld() && engine.disc.grooveBuffer.isReadyFor (standby->modelRate()))
                {
                    const bool adopted = engine.adopt (*standby);
                    engine.setProjectRange (0, (std::int64_t) hostRate * 600, engine.model->rpm, hostRate);
                    standbys.giveBack (adopted ? StandbyExchange::Outcome::adopted : StandbyExchange::Outcome::refused);
                }
                else
                {
                    standbys.leave();
                }
            }
            fillSine (block, position);
            engine.processSubBlock (block, position, true, false);
            position += block.count;
            ++blocks;
        }
    });
    // The refresh thread's work over the disc, which holds its locks now and then.
    std::thread refresh ([&] {
        while (! done)
        {
            static_cast<CoarsePlacementSet&> (*engine.disc.sides[0]).updateCoarsePlacement();
            engine.disc.grooveBuffer.populateAhead();
            std::this_thread::yield();
        }
    });
    engine.disc.grooveBuffer.setMicroscopeActive (true);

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
        engine.prepareStandby (standby);
        standby.model->manualMode = 0;
        standbys.offer (std::move (standby));
        StandbyExchange::Outcome outcome;
        while (! standbys.collect (standby, outcome))
            std::this_thread::yield();
        EXPECT_EQ (outcome, StandbyExchange::Outcome::adopted);
        standby.model.reset(); // the model replaced, freed off the audio thread
    }
    done = true;
    audio.join();
    refresh.join();
    EXPECT_EQ (engine.oversamplingMode, 1);
    EXPECT_EQ (engine.model->rpm, rpm33);
}
