/*
 * Lets a second thread write string states through the parameter controller while the test's
 * thread walks back and forth through an undo history that it filled beforehand. The run lasts
 * until both sides have done at least 200 rounds.
 */
#include <atomic>
#include <thread>

#include "framework/core/ControllerFixture.h"

using namespace testproduct;

namespace
{
using ParamControllerThreads = ControllerFixture;
} // namespace

// The audio thread's side switch writes string states while the editor undoes and
// redoes; every access goes through the parameter lock.
TEST_F (ParamControllerThreads, StringStatesFromAnotherThreadDuringUndoAndRedo)
{
    for (int i = 0; i < 20; ++i)
    {
        clock.advanceMilliseconds (100);
        controller.setStringStates ({ { "markers", "0:00:0" + juce::String (i % 10) + ".000" } }, true);
        controller.setParameterValue (i % 2 == 0 ? drive : tone, (float) i / 20.0f);
    }

    std::atomic<bool> done { false };
    std::atomic<int> writes { 0 };
    std::thread audio ([&]
    {
        // The count rises only after a write has returned, so it never includes one still under
        // way.
        for (int i = 0; ! done; i = ++writes)
            controller.setStringStates ({ { "project_begin_time_sec", "0:00:" + juce::String (i % 60) + ".000" },
                                          { "markers", juce::String (i) } },
                                        false);
    });

    for (int round = 0; round < 200 || writes < 200; ++round)
    {
        // Two undos against one redo walk back to the start of the history; ending on a redo
        // leaves a step for canUndo() to find.
        controller.undo();
        controller.undo();
        controller.redo();
        (void) controller.getStringState ("markers");
        (void) controller.describeUndo();
    }

    done = true;
    audio.join();
    EXPECT_TRUE (controller.canUndo());
    EXPECT_TRUE (controller.changeReasons.load() & ParamController::stringStatesSet);
}
