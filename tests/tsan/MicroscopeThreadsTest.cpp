/*
 * Runs the microscope's mesh and input hand-overs on three threads at once, for ThreadSanitizer to
 * watch. A builder thread publishes 80 rounds of ribbon and disc meshes, a renderer thread takes
 * what is there and reads it, and the test's own thread keeps publishing view inputs. The builder
 * ends the run by clearing a shared flag, and the counters checked after both joins show that work
 * really passed between the threads.
 */
#include <atomic>
#include <cmath>
#include <thread>

#include <gtest/gtest.h>

#include "product/microscope/MicroscopeMeshBuilders.h"
#include "product/microscope/MicroscopeRenderState.h"

namespace
{
GroovePoints groove (std::size_t n, double shift)
{
    GroovePoints points;
    for (std::size_t i = 0; i < n; ++i)
    {
        const auto centre = 0.14 - 1e-6 * (double) i + 1e-6 * std::sin (shift + (double) i);
        points.push_back ({ centre - 3e-5, centre + 3e-5, (double) i / 300.0, centre });
    }
    return points;
}

std::vector<CoarseModelPoint> model (std::size_t n)
{
    std::vector<CoarseModelPoint> points;
    for (std::size_t i = 0; i < n; ++i)
        points.push_back ({ 0.146 - 1e-5 * (double) i, 1e-6, 1e-6, 6e-5, 0.1, 2e-5 });
    return points;
}
} // namespace

// The microscope's three threads at once: the builder publishes ribbons and disc models
// (under the lock, as the message thread does), the taker takes them and reads every
// vertex, and the message thread changes view targets while each frame copies the inputs
// and eases its own values. Each build is consistent: its index count matches its arrays.
TEST (MicroscopeThreads, BuildsTakesAndTargetChangesDoNotRace)
{
    juce::CriticalSection lock;
    MicroscopeInputChannel channel (lock);
    MeshHandOver<StandardVertex> ribbon;
    MeshHandOver<CoarseVertex> disc;
    std::atomic<bool> running { true };
    std::atomic<bool> dataChanged { false };
    std::atomic<int> builds { 0 }, taken { 0 }, frames { 0 }, dataSeen { 0 };

    std::thread builder ([&]
    {
        for (int round = 0; round < 80; ++round)
        {
            const juce::ScopedLock sl (lock);
            // Sizes change from round to round, 50 to 89 groove points and 20 to 29 model points,
            // so consecutive meshes differ in length.
            const auto n = (std::size_t) (50 + round % 40);
            buildGrooveRibbon (MicroscopeGroove::whole (groove (n, round), n), GrooveRibbonDetail::uniform (1 + round % 5), ribbon);
            buildDiscModel (model (20 + (std::size_t) round % 10), DiscModelGeometry::forDisc (2, 45.0, 195.0), disc);
            dataChanged = true;
            ++builds;
        }
        running = false;
    });

    std::thread renderer ([&]
    {
        MicroscopeRenderState state;
        state.applySmoothingConstants();
        // Goes on after the builder has finished until one ribbon was taken; otherwise a late
        // start of this thread could leave the count at zero.
        while (running || taken == 0)
        {
            state.takeInputs (channel.latest());
            state.setCameraTargets();
            state.step (0.5, 1.0 / 60.0);
            state.checkMotion();
            if (dataChanged.exchange (false))
                ++dataSeen;
            if (auto* pair = ribbon.take())
            {
                float sum = 0.0f;
                for (const auto& v : pair->vertices)
                    sum += v.position[2];
                // A failed ASSERT returns from this lambda only, so it ends the thread and the
                // join below still completes.
                for (auto index : pair->indices)
                    ASSERT_LT ((int) index, pair->vertices.size());
                EXPECT_LE (sum, 0.0f);
                pair->release();
                ++taken;
            }
            if (auto* pair = disc.take())
            {
                // By this rule 23 vertices go with 120 indices, and three or fewer with none.
                EXPECT_EQ (pair->indices.size(), std::max (0, 6 * (pair->vertices.size() - 3)));
                pair->release();
            }
            ++frames;
        }
    });

    MicroscopeInputs inputs;
    for (int change = 0; running; ++change)
    {
        inputs.targets[MicroscopeInputs::viewTilt].target = 0.01 * (change % 50);
        // The serial changes on each pass while the value stays 0.1, so only the serial tells one
        // jump from the next.
        inputs.targets[MicroscopeInputs::viewCentreRadius].jumpSerial = (std::uint64_t) change;
        inputs.targets[MicroscopeInputs::viewCentreRadius].jumpValue = 0.1;
        inputs.zoom = 10.0f + (float) (change % 100);
        inputs.wireframe = change % 2 == 0;
        channel.publish (inputs);
        std::this_thread::yield();
    }

    // Both threads hold references to the locals above, so they must end before the test returns.
    builder.join();
    renderer.join();
    EXPECT_EQ (builds.load(), 80);
    EXPECT_GT (taken.load(), 0);
    EXPECT_GT (dataSeen.load(), 0);
}
