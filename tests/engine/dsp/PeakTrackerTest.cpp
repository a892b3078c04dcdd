/*
 * Checks a tracker that holds up to three extreme values, kept a minimum distance apart and
 * ordered worst first. Each test feeds it index, distance and value, then compares all its
 * entries; the constructor flag picks largest or smallest.
 */
#include <gtest/gtest.h>

#include "engine/dsp/PeakTracker.h"

namespace
{
struct Expected
{
    double value;
    std::int64_t index;
};

void expectEntries (const PeakTracker& tracker, std::initializer_list<Expected> expected)
{
    int i = 0;
    for (const auto& e : expected)
    {
        EXPECT_EQ (tracker[i].value, e.value) << "entry " << i;
        EXPECT_EQ (tracker[i].index, e.index) << "entry " << i;
        ++i;
    }
    // Entries past the expected list must be empty, so a leftover near duplicate fails the test
    // too.
    for (; i < 3; ++i)
        EXPECT_TRUE (tracker[i].isEmpty()) << "entry " << i;
}
} // namespace

TEST (PeakTracker, NearbyPeaksCountOnce)
{
    PeakTracker tracker (true);
    tracker.add (0, 15, 5.0);
    expectEntries (tracker, { { 5.0, 0 } });
    tracker.add (10, 15, 9.0); // replaces 5, which lies within 15 points
    expectEntries (tracker, { { 9.0, 10 } });
    tracker.add (20, 15, 7.0); // near the 9 at 10: refused
    expectEntries (tracker, { { 9.0, 10 } });
}

TEST (PeakTracker, KeepsTheThreeWorstDistantValuesWorstFirst)
{
    PeakTracker tracker (true);
    for (const auto& [index, value] : { std::pair { 0, 1.0 }, { 100, 3.0 }, { 200, 2.0 }, { 300, 0.5 }, { 400, 2.5 } })
        tracker.add (index, 10, value);
    // The first three values fill the tracker; 0.5 beats none of them and is refused. Then 2.5
    // goes in second, moving 2.0 to third and dropping 1.0.
    expectEntries (tracker, { { 3.0, 100 }, { 2.5, 400 }, { 2.0, 200 } });

    tracker.add (405, 10, 2.8); // moves in second; the 2.5 it pushes down lies near it and goes
    expectEntries (tracker, { { 3.0, 100 }, { 2.8, 405 } });
    tracker.add (500, 10, 3.0); // equal to the worst: ignored
    expectEntries (tracker, { { 3.0, 100 }, { 2.8, 405 } });
}

TEST (PeakTracker, MinimumTrackerKeepsTheSmallestAndResets)
{
    PeakTracker tracker (false);
    tracker.add (0, 5, 4.0);
    tracker.add (50, 5, -1.0);
    tracker.add (100, 5, 2.0);
    tracker.add (150, 5, 3.0);
    expectEntries (tracker, { { -1.0, 50 }, { 2.0, 100 }, { 3.0, 150 } });
    tracker.reset();
    expectEntries (tracker, {});
    EXPECT_EQ (tracker[0].value, 0.0);
}
