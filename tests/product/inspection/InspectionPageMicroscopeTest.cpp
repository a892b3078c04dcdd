#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>

#include "InspectionPageTestSupport.h"

using inspectiontest::PageFixture;

// The page with its OpenGL microscope on the (virtual) display: the context follows the
// page on and off the screen, and what the page changes reaches the meshes drawn.
namespace
{
struct ShownPage : ::testing::Test
{
    ShownPage()
    {
        auto& m = f.page.microscope;
        m.displayLookup = [] (const juce::Component&) { return std::pair { 96.0, 1.0 }; };
        // Read on the OpenGL thread, after each frame's draws.
        m.frameHook = [this, &m]
        {
            grooveIndices = m.grooveMesh != nullptr ? m.grooveMesh->indexCount : -1;
            discModelIndices = m.discModelMesh != nullptr ? m.discModelMesh->indexCount : -1;
            discTopIndices = m.discTopMesh != nullptr ? m.discTopMesh->indexCount : -1;
            programsReady = std::all_of (m.programs.begin(), m.programs.end(), [] (const auto& p) { return p.isReady(); });
        };
        m.discRadius = 0.15f;
        m.discSizeIndex = 2;
    }

    ~ShownPage() override { f.page.removeFromDesktop(); }

    void show (bool groove)
    {
        f.layOut (groove, 1.0f);
        f.page.addToDesktop (0);
        f.page.setVisible (true);
    }

    // Runs the message loop until done says so, for at most ten seconds.
    static bool pumpUntil (const std::function<bool()>& done)
    {
        const auto end = juce::Time::getMillisecondCounter() + 10000;
        while (! done() && juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        return done();
    }

    // Waits for a frame drawn after this call.
    bool nextFrame()
    {
        const auto seen = f.page.microscope.framesRendered.load();
        return pumpUntil ([&] { return f.page.microscope.framesRendered > seen + 1; });
    }

    // n points of a groove that swings 20 um either way at 30 cycles per turn.
    static GroovePoints swingingGroove (int n)
    {
        GroovePoints points;
        for (int i = 0; i < n; ++i)
        {
            const auto turn = i / 2000.0;
            const auto centre = 0.12 - 1e-4 * turn + 2e-5 * std::sin (turn * 30.0 * juce::MathConstants<double>::twoPi);
            points.push_back ({ centre - 3e-5, centre + 3e-5, turn, centre });
        }
        return points;
    }

    static std::vector<CoarseModelPoint> coarseModel (int n)
    {
        std::vector<CoarseModelPoint> points;
        for (int i = 0; i < n; ++i)
            points.push_back ({ 0.146 - 1e-6 * i, 1e-5, 1e-5, 6e-5, 0.1, 2e-5 });
        return points;
    }

    // Written on the OpenGL thread, so they outlive the page.
    std::atomic<int> grooveIndices { -1 }, discModelIndices { -1 }, discTopIndices { -1 };
    std::atomic<bool> programsReady { false };
    PageFixture f;
};
} // namespace

TEST_F (ShownPage, TheContextFollowsThePageOnAndOffTheScreenAndRedrawsTheDiscEachTime)
{
    auto& m = f.page.microscope;
    EXPECT_FALSE (m.openGLContext.isAttached()); // nothing is drawn before the page shows
    show (true);
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE (round);
        ASSERT_TRUE (pumpUntil ([&] { return m.openGLContext.isAttached(); }));
        ASSERT_TRUE (nextFrame());
        // Every program comes back, those the first frames do not need a frame or so later.
        EXPECT_TRUE (pumpUntil ([&] { return programsReady.load(); }));
        // A new context has new, empty buffers: the disc comes back without new data.
        EXPECT_TRUE (pumpUntil ([&] { return discTopIndices > 0; }));

        f.page.setVisible (false);
        EXPECT_FALSE (m.openGLContext.isAttached());
        EXPECT_EQ (m.grooveMesh->vertexBuffer, 0u); // its GL objects went with it
        discTopIndices = -1;
        programsReady = false;
        f.page.setVisible (true);
    }
}

TEST_F (ShownPage, MeshQualityAndTheRefreshButtonRebuildTheDrawnMeshes)
{
    auto& m = f.page.microscope;
    auto points = swingingGroove (20000);
    m.setGroovePoints (std::move (points), 20000, 44100.0, 0.0);
    show (true);
    ASSERT_TRUE (pumpUntil ([&] { return grooveIndices > 0; }));
    ASSERT_EQ (f.page.meshQualityCombo.getSelectedId(), 1); // "Very Low", restored
    const int coarse = grooveIndices;
    // A step of 5 points against 1 where the points lie four pixels apart; 2 where they lie
    // closer, as they do at the default zoom.
    f.page.meshQualityCombo.setSelectedId (5, juce::sendNotificationSync);
    EXPECT_TRUE (pumpUntil ([&] { return grooveIndices > 2 * coarse; })) << coarse << " then " << grooveIndices;

    f.page.setMicroscopeMode (false);
    m.setCoarseModelPoints (coarseModel (2000));
    m.updateView (false, true);
    ASSERT_TRUE (pumpUntil ([&] { return discModelIndices > 0; }));
    const int before = discModelIndices;
    m.setCoarseModelPoints (coarseModel (4000)); // handed in without a rebuild
    f.page.coarseModelRefreshButton.triggerClick();
    EXPECT_TRUE (pumpUntil ([&] { return discModelIndices > before; })) << before << " then " << discModelIndices;
}
