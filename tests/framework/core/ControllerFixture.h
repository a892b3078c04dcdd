#pragma once

#include <gtest/gtest.h>

#include "framework/core/ParamController.h"
#include "support/ManualClock.h"
#include "TestParamManager.h"

// A controller around the test product's manager, with a clock the test moves.
class ControllerFixture : public testing::Test
{
protected:
    testsupport::ManualClock clock { 10'000'000'000ull };
    ParamController controller { testproduct::makeManager(), clock };
    ParamManager& manager = controller.getManager();

    Parameter& parameter (int index) { return manager.getParameter (index); }
    float normalised (int index) { return parameter (index).getNormalisedValue(); }

    // An edit from the editor, later than the merge windows of the one before.
    void editLater (int index, float value)
    {
        clock.advanceMilliseconds (1500);
        controller.setParameterValue (index, value);
    }

    int undoAll()
    {
        int steps = 0;
        for (; controller.canUndo(); ++steps)
            controller.undo();
        return steps;
    }
};
