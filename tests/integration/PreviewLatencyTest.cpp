// With the preview latency reported, the latency a host learns from the built VST3 and LV2
// is the delay of their output in every monitor and pitch mode, at 48 kHz in 512-frame
// blocks. As a user does, the host changes the modes while its transport stands still and
// then plays; it never prepares the plug-in again.
#include <cmath>

#include <gtest/gtest.h>

#include "PluginLatency.h"
#include "RollingPlayHead.h"
#include "integration/HostedPlugin.h"

namespace integration
{
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
// Stopped blocks after a change: the plug-in visits one parameter per 32 frames.
constexpr int stoppedBlocks = 4;
// The impulse goes out in the first block the transport plays, off a block boundary.
constexpr int impulseOffset = 64;
// The impulse comes out at a third to a half of its height; silence stays below 1e-14.
constexpr float audible = 0.01f;
constexpr int maxSearchFrames = 2 * (int) rate;

struct PreviewCase
{
    const char* monitor; // "Pickup Type" text
    int monitorIndex;
    const char* pitchMode; // "Pitch Mode" text
    int pitchModeIndex;
    // The feedback monitor and the pickups filter the input, which moves the peak by up
    // to a sample of fractional delay.
    bool fractionalDelay;
};

std::vector<PreviewCase> previewCases()
{
    const char* monitors[] { "Lathe: Input", "Lathe: Feedbk", "Pickup: Hifi", "Pickup: Club", "Pickup: Midfi" };
    const char* pitchModes[] { "Variable Pitch", "Fixed Pitch" };
    std::vector<PreviewCase> cases;
    for (int p = 0; p < 2; ++p)
        for (int m = 0; m < 5; ++m)
            cases.push_back ({ monitors[m], m, pitchModes[p], p, m != 0 });
    return cases;
}

// Sets a parameter by name to a normalised value, as a host's automation does; false when
// the plug-in has no such parameter.
bool setParameter (juce::AudioPluginInstance& plugin, const juce::String& name, float normalised)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64) == name)
        {
            parameter->setValueNotifyingHost (normalised);
            return true;
        }
    return false;
}

class HostedTransport
{
public:
    explicit HostedTransport (juce::AudioPluginInstance& p) : plugin (p), buffer (channelsOf (p), blockSize)
    {
        plugin.prepareToPlay (rate, blockSize);
        plugin.setPlayHead (&transport);
    }

    ~HostedTransport()
    {
        plugin.releaseResources();
        plugin.setPlayHead (nullptr);
    }

    // Silence with the transport stopped, in which the plug-in takes the changed parameters.
    void standStill()
    {
        transport.setPlaying (false);
        for (int b = 0; b < stoppedBlocks; ++b)
            processSilence();
    }

    // Plays, sends an impulse and returns the frames from it to the largest output sample,
    // searched up to the block after the one in which the output first rises.
    int measureDelay()
    {
        transport.setPlaying (true);
        int peakAt = -1;
        float peak = 0.0f;
        for (int start = 0, blocksHeard = 0; start < maxSearchFrames && blocksHeard < 2; start += blockSize)
        {
            buffer.clear();
            if (start == 0)
                for (int ch = 0; ch < plugin.getTotalNumInputChannels(); ++ch)
                    buffer.setSample (ch, impulseOffset, 1.0f);
            process();
            for (int i = 0; i < blockSize; ++i)
                if (const float magnitude = std::abs (buffer.getSample (0, i)); magnitude > peak)
                {
                    peak = magnitude;
                    peakAt = start + i;
                }
            if (peak >= audible)
                ++blocksHeard;
        }
        return peakAt - impulseOffset;
    }

private:
    juce::AudioPluginInstance& plugin;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
    RollingPlayHead transport { rate };

    void process()
    {
        plugin.processBlock (buffer, midi);
        transport.advance (blockSize);
    }

    void processSilence()
    {
        buffer.clear();
        process();
    }
};

// The latency the host knows once it has heard of a change: JUCE's LV2 hosting reads it
// after every block, its VST3 hosting when the plug-in tells it from the message loop.
// Waits until it is within tolerance of expected, or gives up after a while.
int hostLatencyNear (juce::AudioPluginInstance& plugin, int expected, int tolerance)
{
    for (int attempt = 0; attempt < 100 && std::abs (plugin.getLatencySamples() - expected) > tolerance; ++attempt)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    return plugin.getLatencySamples();
}

std::string describe (const PreviewCase& c) { return std::string (c.monitor) + ", " + c.pitchMode; }

class PreviewLatency : public testing::TestWithParam<PluginFormat>
{
};

TEST_P (PreviewLatency, ReportedLatencyIsTheDelayOfTheOutputInEveryMonitorAndPitchMode)
{
    const auto plugin = loadPlugin (GetParam(), rate, blockSize);
    ASSERT_NE (plugin, nullptr);
    HostedTransport host (*plugin);
    ASSERT_TRUE (setParameter (*plugin, "Report Preview Latency", 1.0f));

    for (const auto& c : previewCases())
    {
        SCOPED_TRACE (describe (c));
        ASSERT_TRUE (setParameter (*plugin, "Pickup Type", (float) c.monitorIndex / 4.0f));
        ASSERT_TRUE (setParameter (*plugin, "Pitch Mode", (float) c.pitchModeIndex));
        host.standStill();

        const int measured = host.measureDelay();
        // A change the host has not learnt before it played waits until it stops again.
        host.standStill();
        const int tolerance = c.fractionalDelay ? 1 : 0;
        EXPECT_NEAR (hostLatencyNear (*plugin, measured, tolerance), measured, tolerance);
    }
}

// An offline render: the latency the plug-in tells once the render calls that took a change
// have returned is the delay of its output, whether or not the plug-in's message thread has
// had a turn since (the message loop here never runs). A render tool that reads it there
// lines up its output on any machine, however busy.
TEST_P (PreviewLatency, AnOfflineRenderTellsTheNewLatencyByTheEndOfItsRenderCalls)
{
    const auto plugin = loadPlugin (GetParam(), rate, blockSize);
    ASSERT_NE (plugin, nullptr);
    plugin->setNonRealtime (true);
    HostedTransport host (*plugin);
    ASSERT_TRUE (setParameter (*plugin, "Pickup Type", 0.5f)); // Hifi plays the groove
    host.standStill();
    const int before = pluginLatency (*plugin);

    ASSERT_TRUE (setParameter (*plugin, "Report Preview Latency", 1.0f));
    host.standStill();
    const int told = pluginLatency (*plugin);
    EXPECT_GT (told, before + (int) (0.1 * rate)) << "the look-ahead is told";
    EXPECT_NEAR (told, host.measureDelay(), 1);
}

INSTANTIATE_TEST_SUITE_P (Built, PreviewLatency, testing::ValuesIn (builtFormats()), formatName);
} // namespace
} // namespace integration
