#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "integration/HostedPlugin.h"
#include "support/AudioThread.h"
#include "support/FakePlayHead.h"
#include "support/RealtimeGuard.h"

// The built plug-in following a host's play head over a disc of two sides while the host
// jumps: through seeks within a side and automatic switches between sides, the audio
// thread allocates no more than the format's wrapper does and takes no lock beyond those
// the wrappers take while the play head rolls on without a jump.
namespace integration
{
namespace
{
class SideSwitchRealtime : public testing::TestWithParam<PluginFormat>
{
};

constexpr int blockSize = 64;
constexpr double sampleRate = 48000.0;

struct Leg
{
    double from, seconds;
};
// Within side A, into B (a switch), back into A and into B again (switches).
constexpr Leg jumps[] { { 11.0, 0.2 }, { 14.0, 0.2 }, { 25.0, 0.2 }, { 12.0, 0.2 }, { 26.0, 0.2 } };
// As long, without a jump.
constexpr Leg rolling[] { { 11.0, 1.0 } };

// The plug-in's own state element inside the VST3 host's state, which carries the component
// state as base64 text.
std::unique_ptr<juce::XmlElement> readPluginState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state, component;
    plugin.getStateInformation (state);
    const auto host = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());
    const auto* text = host != nullptr ? host->getChildByName ("IComponent") : nullptr;
    if (text == nullptr || ! component.fromBase64Encoding (text->getAllSubText()))
        return nullptr;
    return juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) component.getSize());
}

void writePluginState (juce::AudioPluginInstance& plugin, const juce::XmlElement& own)
{
    juce::MemoryBlock component, state;
    juce::AudioProcessor::copyXmlToBinary (own, component);
    juce::XmlElement host ("VST3PluginState");
    host.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    juce::AudioProcessor::copyXmlToBinary (host, state);
    plugin.setStateInformation (state.getData(), (int) state.getSize());
}

// Two sides, A [10 s, 20 s] and B [20 s, 30 s], written into the plug-in's own state.
bool giveTwoSides (juce::AudioPluginInstance& plugin)
{
    auto own = readPluginState (plugin);
    if (own == nullptr)
        return false;
    own->setAttribute ("side_count", 2);
    own->setAttribute ("side_selected", 0);
    own->deleteAllChildElementsWithTagName ("disc_sides");
    auto* sides = own->createNewChildElement ("disc_sides");
    int index = 0;
    for (const auto& [begin, end] : { std::pair { "0:00:10.000", "0:00:20.000" }, std::pair { "0:00:20.000", "0:00:30.000" } })
    {
        auto* side = sides->createNewChildElement ("side_entry");
        side->setAttribute ("ActiveDiscSide", index++);
        side->setAttribute ("project_begin_time_sec", begin);
        side->setAttribute ("project_end_time_sec", end);
        side->setAttribute ("markers", "");
    }
    writePluginState (plugin, *own);
    return true;
}

int selectedSide (juce::AudioPluginInstance& plugin)
{
    const auto own = readPluginState (plugin);
    return own != nullptr ? own->getIntAttribute ("side_selected", -1) : -1;
}

// The VST3 host carries the plug-in's own state as it stands; the LV2's is rewritten into
// Turtle, which this test does not edit.
std::vector<PluginFormat> formatsWithOwnState()
{
    std::vector<PluginFormat> formats;
    for (const auto& format : builtFormats())
        if (juce::String (format.name) == "VST3")
            formats.push_back (format);
    return formats;
}

// Plays the legs twice on an audio thread, the second time counted, while this (the message)
// thread runs its loop.
template <std::size_t legCount>
testsupport::RealtimeCounts countWhilePlaying (juce::AudioPluginInstance& plugin, testsupport::FakePlayHead& head,
                                               const Leg (&legs)[legCount])
{
    testsupport::RealtimeCounts counts;
    testsupport::renderWhileMessageLoopRuns ([&]
    {
        juce::AudioBuffer<float> buffer (channelsOf (plugin), blockSize);
        juce::MidiBuffer midi;
        juce::Random random (3);
        for (int pass = 0; pass < 2; ++pass)
        {
            std::unique_ptr<testsupport::RealtimeGuard> guard;
            if (pass == 1)
                guard = std::make_unique<testsupport::RealtimeGuard>();
            for (const auto& leg : legs)
            {
                head.seconds = leg.from;
                for (int b = 0; b < (int) (leg.seconds * sampleRate / blockSize); ++b)
                {
                    fillNoise (buffer, random);
                    plugin.processBlock (buffer, midi);
                    head.seconds += blockSize / sampleRate;
                    std::this_thread::sleep_for (std::chrono::microseconds (300));
                }
            }
            if (guard != nullptr)
                counts = guard->stop();
        }
    });
    return counts;
}

TEST_P (SideSwitchRealtime, SeeksAndSideSwitchesAreAsRealtimeAsRollingOn)
{
    auto plugin = loadPlugin (GetParam(), sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (giveTwoSides (*plugin));
    // The model follows the host's play head; set again, so that the plug-in applies it.
    for (auto* parameter : plugin->getParameters())
        if (parameter->getName (1024) == "Host Playhead Sync")
            for (const float value : { 0.0f, 1.0f })
                parameter->setValueNotifyingHost (value);
    testsupport::FakePlayHead head;
    plugin->setPlayHead (&head);
    plugin->prepareToPlay (sampleRate, blockSize);

    const auto steady = countWhilePlaying (*plugin, head, rolling);
    const auto jumping = countWhilePlaying (*plugin, head, jumps);
    EXPECT_EQ (selectedSide (*plugin), 1);
    plugin->setPlayHead (nullptr);

    EXPECT_EQ (jumping.allocations, 0);
    EXPECT_EQ (jumping.deallocations, 0);
    EXPECT_EQ (jumping.mutexLocks, steady.mutexLocks);
}

INSTANTIATE_TEST_SUITE_P (Built, SideSwitchRealtime, testing::ValuesIn (formatsWithOwnState()), formatName);
} // namespace
} // namespace integration
