// The checks a strict plug-in validator runs, over the built VST3 and LV2 as loaded by
// JUCE's hosting. They are written over whatever parameters and programs the plug-in
// declares.
#include <atomic>
#include <functional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "integration/HostedPlugin.h"
#include "support/RealtimeGuard.h"

namespace integration
{
namespace
{
// Renders noise in blocks for roughly the given duration; returns whether every block stayed clean.
bool renderFor (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize, double seconds, juce::Random& random)
{
    juce::AudioBuffer<float> buffer (channelsOf (plugin), blockSize);
    const int blocks = juce::jmax (4, (int) (seconds * sampleRate / blockSize));
    for (int b = 0; b < blocks; ++b)
        if (! processNoise (plugin, buffer, random))
            return false;
    return true;
}

// Renders noise at 48 kHz in 256-frame blocks on an audio thread while a second thread
// calls work over and over; this thread runs the message loop meanwhile, as a host's
// message thread does (JUCE's VST3 hosting takes the message manager lock to set state).
// Returns whether every block stayed clean.
bool renderWhile (juce::AudioPluginInstance& plugin, double seconds, const std::function<void()>& work)
{
    std::atomic<bool> rendering { true }, working { true };
    bool clean = false;
    std::thread audio ([&]
    {
        juce::Random random (5);
        clean = renderFor (plugin, 48000.0, 256, seconds, random);
        rendering = false;
    });
    std::thread other ([&]
    {
        while (rendering)
            work();
        working = false;
    });
    while (rendering || working)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    audio.join();
    other.join();
    return clean;
}

class PluginValidation : public testing::TestWithParam<PluginFormat>
{
protected:
    void SetUp() override
    {
        plugin = loadPlugin (GetParam(), 48000.0, 512);
        ASSERT_NE (plugin, nullptr);
    }

    void TearDown() override
    {
        if (plugin != nullptr)
            plugin->releaseResources();
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    juce::Random random { 18 };
};

TEST_P (PluginValidation, ParametersHaveNamesAndTextsThatReadBack)
{
    const auto& params = plugin->getParameters();
    ASSERT_FALSE (params.isEmpty());
    std::set<juce::String> names;
    for (auto* param : params)
    {
        const auto name = param->getName (1024);
        EXPECT_TRUE (name.isNotEmpty()) << "parameter " << param->getParameterIndex();
        EXPECT_TRUE (names.insert (name).second || ! GetParam().showsParameterTexts) << "duplicate name " << name;
        const float defaultValue = param->getDefaultValue();
        EXPECT_TRUE (defaultValue >= 0.0f && defaultValue <= 1.0f) << name;
        for (const float value : { 0.0f, 0.25f, 0.5f, 1.0f })
        {
            const auto text = param->getText (value, 1024);
            EXPECT_TRUE (text.isNotEmpty()) << name << " at " << value;
            if (! GetParam().showsParameterTexts)
                continue;
            const float readBack = param->getValueForText (text);
            EXPECT_TRUE (std::isfinite (readBack) && readBack >= 0.0f && readBack <= 1.0f) << name << ": " << text;
            EXPECT_EQ (param->getText (readBack, 1024), text) << name << " at " << value;
        }
    }
}

// JUCE's VST3 wrapper shows programs only when there are several.
TEST_P (PluginValidation, ProgramsHaveNamesAndCanBeSelected)
{
    for (int i = 0; i < plugin->getNumPrograms(); ++i)
    {
        EXPECT_TRUE (plugin->getProgramName (i).isNotEmpty()) << "program " << i;
        plugin->setCurrentProgram (i);
        EXPECT_EQ (plugin->getCurrentProgram(), i);
    }
}

TEST_P (PluginValidation, MainBusesAreStereo)
{
    ASSERT_GE (plugin->getBusCount (true), 1);
    ASSERT_GE (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getChannelCountOfBus (true, 0), 2);
    EXPECT_EQ (plugin->getChannelCountOfBus (false, 0), 2);
    EXPECT_TRUE (plugin->checkBusesLayoutSupported (plugin->getBusesLayout()));
}

TEST_P (PluginValidation, ProcessesEveryRateAndBlockSizeCleanly)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const int block : { 1, 32, 64, 512, 4096 })
        {
            plugin->prepareToPlay (rate, block);
            EXPECT_TRUE (renderFor (*plugin, rate, block, 0.05, random)) << rate << " Hz, " << block << " frames";
            if (GetParam().takesLargerBlocks)
            {
                juce::AudioBuffer<float> twice (channelsOf (*plugin), 2 * block);
                EXPECT_TRUE (processNoise (*plugin, twice, random)) << rate << " Hz, block twice " << block;
            }
            plugin->releaseResources();
        }
    }
}

TEST_P (PluginValidation, RandomAutomationEverySubBlockStaysClean)
{
    plugin->prepareToPlay (48000.0, 512);
    const auto& params = plugin->getParameters();
    juce::AudioBuffer<float> buffer (channelsOf (*plugin), 32);
    for (int block = 0; block < 400; ++block)
    {
        const int changes = random.nextInt (11);
        for (int c = 0; c < changes; ++c)
            params[random.nextInt (params.size())]->setValueNotifyingHost (random.nextFloat());
        ASSERT_TRUE (processNoise (*plugin, buffer, random)) << "sub-block " << block;
    }
}

TEST_P (PluginValidation, ParameterChangesFromAnotherThreadWhileRendering)
{
    plugin->prepareToPlay (48000.0, 256);
    juce::Random own (7);
    const auto& params = plugin->getParameters();
    EXPECT_TRUE (renderWhile (*plugin, 1.0, [&] { params[own.nextInt (params.size())]->setValueNotifyingHost (own.nextFloat()); }));
}

TEST_P (PluginValidation, StateSavedAndRestoredIsByteIdentical)
{
    for (int i = 0; i < plugin->getNumPrograms(); i += juce::jmax (1, plugin->getNumPrograms() / 5))
    {
        plugin->setCurrentProgram (i);
        juce::MemoryBlock saved, again;
        plugin->getStateInformation (saved);
        plugin->setStateInformation (saved.getData(), (int) saved.getSize());
        plugin->getStateInformation (again);
        EXPECT_EQ (saved, again) << "program " << i;
    }
}

// The host's bypass is kept out of the product's state XML but comes back with the state:
// a session saved bypassed opens bypassed, one saved playing opens playing, and saves the
// same state again. In VST3, where it is the host's bypass, the host shows it (the
// controller's value after the state). Blocks carry the values between JUCE's LV2 hosting
// and the plug-in.
TEST_P (PluginValidation, TheBypassComesBackWithTheState)
{
    juce::AudioProcessorParameter* bypass = nullptr;
    for (auto* param : plugin->getParameters())
        if (param->getName (1024) == "MasterBypass")
            bypass = param;
    ASSERT_NE (bypass, nullptr);
    juce::AudioBuffer<float> buffer (channelsOf (*plugin), 512);

    for (const bool bypassed : { true, false })
    {
        bypass->setValueNotifyingHost (bypassed ? 1.0f : 0.0f);
        processNoise (*plugin, buffer, random);
        juce::MemoryBlock state, other, again;
        plugin->getStateInformation (state);
        bypass->setValueNotifyingHost (bypassed ? 0.0f : 1.0f);
        processNoise (*plugin, buffer, random);
        plugin->getStateInformation (other);
        EXPECT_NE (state, other) << "the bypass is not in the state";

        plugin->setStateInformation (state.getData(), (int) state.getSize());
        processNoise (*plugin, buffer, random);
        plugin->getStateInformation (again);
        EXPECT_EQ (again, state) << (bypassed ? "saved bypassed" : "saved playing");
        if (plugin->getBypassParameter() == bypass)
            EXPECT_EQ (bypass->getValue() >= 0.5f, bypassed) << (bypassed ? "saved bypassed" : "saved playing");
    }
}

TEST_P (PluginValidation, StateSetFromABackgroundThreadWhileRendering)
{
    juce::MemoryBlock state;
    plugin->setCurrentProgram (plugin->getNumPrograms() - 1);
    plugin->getStateInformation (state);
    plugin->prepareToPlay (48000.0, 256);
    EXPECT_TRUE (renderWhile (*plugin, 1.0, [&] { plugin->setStateInformation (state.getData(), (int) state.getSize()); }));
}

TEST_P (PluginValidation, PreparesAgainAtAnotherRateWithoutRelease)
{
    plugin->prepareToPlay (44100.0, 512);
    EXPECT_TRUE (renderFor (*plugin, 44100.0, 512, 0.5, random));
    plugin->prepareToPlay (96000.0, 128);
    EXPECT_TRUE (renderFor (*plugin, 96000.0, 128, 0.5, random));
    plugin->prepareToPlay (48000.0, 1024);
    EXPECT_TRUE (renderFor (*plugin, 48000.0, 1024, 0.5, random));
}

TEST_P (PluginValidation, SteadyStateProcessingAllocatesNothing)
{
    plugin->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> buffer (channelsOf (*plugin), 512);
    juce::MidiBuffer midi;
    for (int b = 0; b < 1000; ++b)
        processNoise (*plugin, buffer, random);
    fillNoise (buffer, random);
    // JUCE's LV2 host queues messages for a plug-in view; its timer on the message
    // thread drains them, after which the queue has room for the blocks measured.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    constexpr int blocks = 500;
    testsupport::RealtimeGuard guard;
    for (int b = 0; b < blocks; ++b)
        plugin->processBlock (buffer, midi);
    const auto counts = guard.stop();
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.deallocations, 0);
}

INSTANTIATE_TEST_SUITE_P (Built, PluginValidation, testing::ValuesIn (builtFormats()),
                          formatName);
} // namespace
} // namespace integration
