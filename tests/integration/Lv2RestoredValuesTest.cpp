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

// JUCE's LV2 hosting replaces the instance at every prepare and restores the old one's state
// into the new one, which then sends only what the host was not told: a state another host
// stored while deactivated (as at a prepare) must not pass for one this host knows, nor may
// a restore that no run has sent yet be lost at the prepare after it.
struct RestoreCase
{
    const char* name;
    bool sourceReleasedBeforeItsStore;
    bool preparedBeforeTheRestore;
    bool preparedAfterTheRestore;
};

void PrintTo (const RestoreCase& restore, std::ostream* os) { *os << restore.name; }

class Lv2RestoredValuesAfter : public testing::TestWithParam<RestoreCase>
{
};

TEST_P (Lv2RestoredValuesAfter, HostReadsTheValuesOfARestoredState)
{
    auto source = loadPlugin (lv2Format(), rate, blockSize);
    ASSERT_NE (source, nullptr);
    source->prepareToPlay (rate, blockSize);
    auto* breaker = findParameter (*source, "Virtual Circuit Breaker");
    ASSERT_NE (breaker, nullptr);
    const float stored = breaker->getValue() < 0.75f ? 1.0f : 0.0f;
    breaker->setValueNotifyingHost (stored);
    renderBlocks (*source);
    if (GetParam().sourceReleasedBeforeItsStore)
        source->releaseResources();
    juce::MemoryBlock state;
    source->getStateInformation (state);

    auto target = loadPlugin (lv2Format(), rate, blockSize);
    ASSERT_NE (target, nullptr);
    if (GetParam().preparedBeforeTheRestore)
        target->prepareToPlay (rate, blockSize);
    auto* restored = findParameter (*target, "Virtual Circuit Breaker");
    ASSERT_NE (restored, nullptr);
    ASSERT_NE (restored->getValue(), stored);
    target->setStateInformation (state.getData(), (int) state.getSize());
    // The plug-in's values are lv2:Parameter properties, which an LV2 plug-in can send only
    // from its run: JUCE's hosting takes back the control ports' values at a restore, and
    // these only from the next run (what pluginval's state restoration test meets).
    EXPECT_NE (restored->getValue(), stored) << "JUCE's LV2 hosting now reads restored values at once";
    if (GetParam().preparedAfterTheRestore)
        target->prepareToPlay (44100.0, blockSize);
    renderBlocks (*target);

    EXPECT_FLOAT_EQ (restored->getValue(), stored);
}

INSTANTIATE_TEST_SUITE_P (Lv2RestoredValues, Lv2RestoredValuesAfter,
                          testing::Values (RestoreCase { "Restore", false, true, false },
                                           RestoreCase { "StateStoredWhileReleasedRestoredBeforeAPrepare", true, false, true },
                                           RestoreCase { "PrepareBeforeARun", false, true, true }),
                          [] (const testing::TestParamInfo<RestoreCase>& info) { return std::string (info.param.name); });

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
