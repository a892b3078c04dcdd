#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "integration/HostedPlugin.h"
#include "support/AudioThread.h"
#include "support/FakePlayHead.h"
#include "support/RealtimeGuard.h"

// The built plug-in following a host's play head over a disc of two sides while the host
// jumps: through seeks within a side and automatic switches between sides, the audio
// thread allocates no more than the format's wrapper does and takes no lock beyond those
// the wrappers take while the play head rolls on without a jump. Rolling on from one side
// into a side of another speed, the programme plays on without a silence.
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

// Two sides, A [10 s, 20 s] and B [20 s, 30 s], written into the plug-in's own state; side B
// turns at speedB when one is given (as the parameter's text), else at the default.
bool giveTwoSides (juce::AudioPluginInstance& plugin, const char* speedB = nullptr)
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
        if (speedB != nullptr && index == 2)
            side->setAttribute ("DiscSpeedRPM", speedB);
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

void setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (1024) == name)
            parameter->setValueNotifyingHost (normalised);
}

// From 17 s, 3 s before side B at 45 rpm follows side A at 33 1/3, for 7 s, a steady tone
// on an audio thread paced to real time through the Hifi pickup: after the cut's start, no
// 10 ms window of the output falls below -60 dBFS, and from a second before the boundary to
// two after it the render calls allocate and free nothing.
TEST_P (SideSwitchRealtime, RollsIntoASideOfAnotherSpeedWithoutASilence)
{
    auto plugin = loadPlugin (GetParam(), sampleRate, blockSize);
    ASSERT_NE (plugin, nullptr);
    ASSERT_TRUE (giveTwoSides (*plugin, "45"));
    for (const float value : { 0.0f, 1.0f })
        setParameter (*plugin, "Host Playhead Sync", value);
    setParameter (*plugin, "Pickup Type", 0.5f); // Hifi
    setParameter (*plugin, "Report Preview Latency", 1.0f);
    testsupport::FakePlayHead head;
    plugin->setPlayHead (&head);
    plugin->prepareToPlay (sampleRate, blockSize);

    constexpr double from = 17.0, seconds = 7.0, boundary = 20.0;
    std::vector<float> out;
    testsupport::RealtimeCounts crossing;
    testsupport::renderWhileMessageLoopRuns ([&] {
        juce::AudioBuffer<float> buffer (channelsOf (*plugin), blockSize);
        juce::MidiBuffer midi;
        std::unique_ptr<testsupport::RealtimeGuard> guard;
        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
            std::chrono::duration<double> (blockSize / sampleRate));
        auto deadline = std::chrono::steady_clock::now();
        out.reserve ((std::size_t) (seconds * sampleRate));
        head.seconds = from;
        for (std::int64_t n = 0; n < (std::int64_t) (seconds * sampleRate); n += blockSize)
        {
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                for (int j = 0; j < blockSize; ++j)
                    buffer.setSample (ch, j, 0.1f * (float) std::sin (2.0 * M_PI * 440.0 * (double) (n + j) / sampleRate));
            const bool crossingNow = head.seconds >= boundary - 1.0 && head.seconds < boundary + 2.0;
            if (crossingNow && guard == nullptr)
                guard = std::make_unique<testsupport::RealtimeGuard>();
            else if (! crossingNow && guard != nullptr)
            {
                crossing = guard->stop();
                guard.reset();
            }
            plugin->processBlock (buffer, midi);
            head.seconds += blockSize / sampleRate;
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
            std::this_thread::sleep_until (deadline += period);
        }
    });
    EXPECT_EQ (selectedSide (*plugin), 1);
    plugin->setPlayHead (nullptr);
    juce::String speed;
    for (auto* parameter : plugin->getParameters())
        if (parameter->getName (1024) == "DiscSpeed")
            speed = parameter->getText (parameter->getValue(), 1024);
    EXPECT_EQ (speed, "45") << "side B's speed is live";

    const auto window = (std::size_t) (0.01 * sampleRate);
    for (auto i = (std::size_t) (2.0 * sampleRate); i + window <= out.size(); i += window / 2)
    {
        double sum = 0.0;
        for (auto k = i; k < i + window; ++k)
            sum += (double) out[k] * out[k];
        ASSERT_GT (10.0 * std::log10 (sum / (double) window + 1e-30), -60.0) << "10 ms from " << from + (double) i / sampleRate << " s";
    }
    EXPECT_EQ (crossing.allocations, 0);
    EXPECT_EQ (crossing.deallocations, 0);
}

INSTANTIATE_TEST_SUITE_P (Built, SideSwitchRealtime, testing::ValuesIn (formatsWithOwnState()), formatName);
} // namespace
} // namespace integration
