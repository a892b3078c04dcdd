// A host that holds both formats holds two binaries of the plug-in, each linked to the
// process's one libfftw3, whose planner is not thread-safe; a plug-in of another maker
// that plans with it is a third. Two instances of each format, prepared on two threads at
// once (JUCE's LV2 hosting makes a new instance at every prepare, so constructors plan on
// those threads too): FFTW's planner must never hold two threads at once.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "integration/HostedPlugin.h"
#include "integration/PlannerWatch.h"

namespace integration
{
namespace
{
TEST (SharedPlanner, BothFormatsPreparedOnTwoThreadsAtOnceNeverShareThePlanner)
{
    std::string error;
    ASSERT_TRUE (PlannerWatch::install (error)) << error;

    // Made on the message thread, where JUCE's hosting makes every instance: a VST3 and
    // an LV2 for each thread.
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> plugins;
    for (int thread = 0; thread < 2; ++thread)
        for (const auto& format : builtFormats())
        {
            plugins.push_back (loadPlugin (format, 44100.0, 512));
            ASSERT_NE (plugins.back(), nullptr);
        }

    std::atomic<int> starting { 2 }, finished { 0 };
    int entries[2] {};
    const auto prepareInTurn = [&] (int thread) {
        // Opposite orders, so that while one thread prepares a format the other prepares
        // the other one.
        auto& vst3 = *plugins[(size_t) thread * 2];
        auto& lv2 = *plugins[(size_t) thread * 2 + 1];
        juce::AudioPluginInstance* const order[] { thread == 0 ? &vst3 : &lv2, thread == 0 ? &lv2 : &vst3 };
        starting.fetch_sub (1);
        while (starting.load() > 0)
            std::this_thread::yield();
        // Each rate rebuilds the rate's FFT filters.
        for (const double rate : { 48000.0, 96000.0, 44100.0 })
            for (auto* plugin : order)
            {
                plugin->releaseResources();
                plugin->prepareToPlay (rate, 512);
            }
        entries[thread] = PlannerWatch::entriesOnThisThread();
        finished.fetch_add (1);
    };
    std::thread first (prepareInTurn, 0), second (prepareInTurn, 1);
    // What the hosts' prepares hand to the message thread is delivered meanwhile.
    while (finished.load() < 2)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    first.join();
    second.join();

    const auto counts = PlannerWatch::counts();
    EXPECT_GT (entries[0], 0);
    EXPECT_GT (entries[1], 0);
    EXPECT_EQ (counts.overlaps, 0) << "of " << counts.entries << " entries into the planner";
    for (auto& plugin : plugins)
        plugin->releaseResources();
}
} // namespace
} // namespace integration
