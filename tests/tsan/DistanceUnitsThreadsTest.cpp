#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "product/processor/DistanceParameter.h"

// The editor switches a distance parameter's units on the message thread while the host
// turns values into texts and back on its own threads.
TEST (DistanceUnitsThreads, UnitsSwitchWhileAnotherThreadConvertsTexts)
{
    DistanceParameter parameter ("Width", "Width", 300.0, 60.0);
    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        float normalised = 0.0f;
        while (! done)
        {
            const auto text = parameter.valueToText (parameter.getValue());
            (void) parameter.textWithUnitToNormalised (text, normalised);
        }
    });

    for (int i = 0; i < 2000; ++i)
        parameter.setImperial (i % 2 == 0);

    done = true;
    host.join();
    EXPECT_FALSE (parameter.isImperial());
}
