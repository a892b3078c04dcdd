#include <gtest/gtest.h>

#include "framework/core/Lv2ValueHandOver.h"

namespace
{
// Stand-ins for a host's URID map and the plug-in's instances: only their addresses count.
int mapA = 0, mapB = 0;
int oldInstance = 0;

const Lv2ValueHandOver::Told told { "state", { 0.25f, 1.0f } };

TEST (Lv2ValueHandOver, AnInstanceOnTheSameMapTakesWhatTheLiveOneLeftOnce)
{
    Lv2ValueHandOver handOver;
    handOver.leave (&mapA, &oldInstance, told);

    const auto taken = handOver.take (&mapA);
    EXPECT_EQ (taken.state, told.state);
    EXPECT_EQ (taken.values, told.values);
    EXPECT_TRUE (handOver.take (&mapA).values.empty()) << "a second new instance has no predecessor";
}

// Another host, or one made after the instance went (its map may sit where the old one
// was), knows only the defaults.
TEST (Lv2ValueHandOver, NoOtherInstanceTakesIt)
{
    Lv2ValueHandOver handOver;
    handOver.leave (&mapA, &oldInstance, told);
    EXPECT_TRUE (handOver.take (&mapB).values.empty());

    handOver.forget (&oldInstance);
    EXPECT_TRUE (handOver.take (&mapA).values.empty());
}

TEST (Lv2ValueHandOver, ForgettingAnotherInstanceKeepsIt)
{
    Lv2ValueHandOver handOver;
    int otherInstance = 0;
    handOver.leave (&mapA, &oldInstance, told);
    handOver.forget (&otherInstance);

    EXPECT_EQ (handOver.take (&mapA).values, told.values);
}
} // namespace
