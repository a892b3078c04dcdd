#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "integration/HostedPlugin.h"
#include "support/RealtimeGuard.h"
#include "support/VirtualDisplay.h"

// The built plug-in with its editor open in a window, as a host shows it: the audio
// thread in steady state allocates no more than the format's wrapper does, and takes
// no lock beyond those the wrappers take with the editor closed (JUCE's wrappers on
// both sides hold their callback locks around every block).
namespace integration
{
namespace
{
class EditorOpenRealtime : public testing::TestWithParam<PluginFormat>
{
protected:
    void SetUp() override
    {
        if (! testsupport::hasDisplay())
            GTEST_FAIL() << testsupport::noDisplayMessage;
    }
};

constexpr int measuredBlocks = 400;

// Renders warm-up blocks, then counts what the audio thread does over the measured
// ones; the message loop runs meanwhile, so the editor's frames come in between.
testsupport::RealtimeCounts countWhileRendering (juce::AudioPluginInstance& plugin)
{
    std::atomic<bool> done { false };
    testsupport::RealtimeCounts counts;

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (channelsOf (plugin), 256);
        juce::MidiBuffer midi;
        juce::Random random (7);
        const auto render = [&]
        {
            fillNoise (buffer, random);
            plugin.processBlock (buffer, midi);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        };
        for (int b = 0; b < 400; ++b)
            render();
        testsupport::RealtimeGuard guard;
        for (int b = 0; b < measuredBlocks; ++b)
            render();
        counts = guard.stop();
        done = true;
    });

    while (! done)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    audio.join();
    return counts;
}

TEST_P (EditorOpenRealtime, SteadyStateIsAsRealtimeWithTheEditorOpenAsWithout)
{
    auto plugin = loadPlugin (GetParam(), 48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);
    const auto closed = countWhileRendering (*plugin);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->setVisible (true);
    editor->addToDesktop (0);
    const auto open = countWhileRendering (*plugin);
    editor.reset();

    EXPECT_EQ (open.allocations, 0);
    EXPECT_EQ (open.deallocations, 0);
    EXPECT_EQ (open.mutexLocks, closed.mutexLocks);
}

INSTANTIATE_TEST_SUITE_P (Built, EditorOpenRealtime, testing::ValuesIn (builtFormats()), formatName);
} // namespace
} // namespace integration
