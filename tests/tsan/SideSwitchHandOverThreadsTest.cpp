// Runs under ThreadSanitizer: the message thread prepares sides and finishes switches while
// an audio thread switches from whatever it last received.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "product/processor/SideSwitchHandOver.h"

namespace
{
constexpr int sideCount = 3;
constexpr std::uint32_t wantedSwitches = 2000;

// Every value of a side carries the generation it was prepared in, so a torn read shows.
bool isWhole (const SideSwitchHandOver::Side& side)
{
    return std::all_of (side.values.begin(), side.values.end(), [&] (float v) { return v == side.values.front(); });
}
} // namespace

TEST (SideSwitchHandOverThreads, SwitchesAreMadeAndFinishedOneAtATime)
{
    SideSwitchHandOver handOver;
    std::atomic<bool> stop { false };
    std::atomic<int> tornReads { 0 }, overlaps { 0 };
    std::uint32_t finished = 0;

    std::thread audio ([&]
    {
        int selected = 0;
        while (! stop)
        {
            const auto& sides = handOver.read();
            if (sides.count == 0 || ! handOver.maySwitch (sides))
                continue;
            const int next = (selected + 1) % sides.count;
            if (! isWhole (sides.sides[(std::size_t) next]))
                ++tornReads;
            auto& made = handOver.record();
            made.from = selected;
            made.to = next;
            made.leftValues = sides.sides[(std::size_t) selected].values;
            selected = next;
            handOver.markMade();
        }
    });

    float generation = 0.0f;
    int expectedFrom = 0;
    while (finished < wantedSwitches)
    {
        if (const auto* made = handOver.takeMade())
        {
            if (made->from != expectedFrom)
                ++overlaps;
            expectedFrom = made->to;
            handOver.markFinished();
            ++finished;
        }
        generation += 1.0f;
        auto& prepared = handOver.prepare();
        prepared.count = sideCount;
        for (auto& side : prepared.sides)
            side.values.fill (generation);
        handOver.publish();
    }
    stop = true;
    audio.join();

    EXPECT_EQ (tornReads.load(), 0);
    EXPECT_EQ (overlaps.load(), 0);
}
