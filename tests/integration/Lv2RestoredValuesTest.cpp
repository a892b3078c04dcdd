// A state restore or a program choice sets the built LV2's values without a change callback
// for each: JUCE's LV2 hosting, as any LV2 host, learns them only if the plug-in sends them.
#include <gtest/gtest.h>

#include "integration/HostedPlugin.h"

namespace integration
{
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

const PluginFormat& lv2Format() { return builtFormats().back(); }

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64) == name)
            return parameter;
    return nullptr;
}

// Values sent by the plug-in reach the host's parameters as it renders.
void renderBlocks (juce::AudioPluginInstance& plugin)
{
    juce::AudioBuffer<float> buffer (channelsOf (plugin), blockSize);
    juce::Random random (1);
    for (int b = 0; b < 4; ++b)
        processNoise (plugin, buffer, random);
}

std::vector<float> valuesOf (juce::AudioPluginInstance& plugin)
{
    std::vector<float> values;
    for (auto* parameter : plugin.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

TEST (Lv2RestoredValues, HostReadsTheValuesOfARestoredState)
{
    auto source = loadPlugin (lv2Format(), rate, blockSize);
    ASSERT_NE (source, nullptr);
    source->prepareToPlay (rate, blockSize);
    auto* breaker = findParameter (*source, "Virtual Circuit Breaker");
    ASSERT_NE (breaker, nullptr);
    const float stored = breaker->getValue() < 0.75f ? 1.0f : 0.0f;
    breaker->setValueNotifyingHost (stored);
    renderBlocks (*source);
    juce::MemoryBlock state;
    source->getStateInformation (state);

    auto target = loadPlugin (lv2Format(), rate, blockSize);
    ASSERT_NE (target, nullptr);
    target->prepareToPlay (rate, blockSize);
    auto* restored = findParameter (*target, "Virtual Circuit Breaker");
    ASSERT_NE (restored, nullptr);
    ASSERT_NE (restored->getValue(), stored);
    target->setStateInformation (state.getData(), (int) state.getSize());
    // The plug-in's values are lv2:Parameter properties, which an LV2 plug-in can send only
    // from its run: JUCE's hosting takes back the control ports' values at a restore, and
    // these only from the next run (what pluginval's state restoration test meets).
    EXPECT_NE (restored->getValue(), stored) << "JUCE's LV2 hosting now reads restored values at once";
    renderBlocks (*target);

    EXPECT_FLOAT_EQ (restored->getValue(), stored);
}

TEST (Lv2RestoredValues, HostReadsTheValuesOfAChosenProgram)
{
    auto plugin = loadPlugin (lv2Format(), rate, blockSize);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (rate, blockSize);
    int hot = -1;
    for (int i = 0; i < plugin->getNumPrograms() && hot < 0; ++i)
        if (plugin->getProgramName (i).startsWith ("01 Hot"))
            hot = i;
    ASSERT_GE (hot, 0);
    const auto before = valuesOf (*plugin);

    plugin->setCurrentProgram (hot);
    renderBlocks (*plugin);

    const auto after = valuesOf (*plugin);
    int changed = 0;
    for (size_t i = 0; i < before.size(); ++i)
        changed += before[i] != after[i] ? 1 : 0;
    EXPECT_GT (changed, 0) << "the host still shows the values from before the program";
}
} // namespace
} // namespace integration
