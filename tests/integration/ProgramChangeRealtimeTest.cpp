// Program changes followed by a validator's allocation check, as pluginval runs them: five
// programs drawn from its seed, back to the first, then at each rate and block size a
// release, a prepare and ten blocks, each block watched for heap traffic.
//
// JUCE's LV2 hosting makes a new instance at every prepare and restores the old one's state
// into it; every event the plug-in sends then waits in one queue for the host's message
// thread, which empties it about 60 times a second. A queue that outgrows its first 8 KiB
// grows on the audio thread. The message thread is not let run between the prepares here,
// as when it is busy: what the plug-in sends after each restore must stay small.
#include <gtest/gtest.h>

#include "integration/HostedPlugin.h"
#include "support/RealtimeGuard.h"

namespace integration
{
namespace
{
struct ProgramOrder
{
    int seed;
    PluginFormat format;
};

void PrintTo (const ProgramOrder& order, std::ostream* os) { *os << order.format.name << ", seed " << order.seed; }

std::vector<ProgramOrder> programOrders()
{
    std::vector<ProgramOrder> orders;
    for (const auto& format : builtFormats())
        for (int seed = 1; seed <= 5; ++seed)
            orders.push_back ({ seed, format });
    return orders;
}

std::string orderName (const testing::TestParamInfo<ProgramOrder>& info)
{
    return info.param.format.name + std::string ("Seed") + std::to_string (info.param.seed);
}

class ProgramChangeRealtime : public testing::TestWithParam<ProgramOrder>
{
};

// pluginval's program test: five programs from its seeded random, then the one it found.
void changeProgramsAsPluginvalDoes (juce::AudioPluginInstance& plugin, int seed)
{
    juce::Random random (seed);
    const int first = plugin.getCurrentProgram();
    for (int i = 0; i < 5; ++i)
        plugin.setCurrentProgram (random.nextInt (plugin.getNumPrograms()));
    plugin.setCurrentProgram (first);
}

TEST_P (ProgramChangeRealtime, BlocksAfterProgramChangesAndPreparesAllocateNothing)
{
    auto plugin = loadPlugin (GetParam().format, 44100.0, 64);
    ASSERT_NE (plugin, nullptr);
    ASSERT_GT (plugin->getNumPrograms(), 1);
    juce::Random random (GetParam().seed);
    // Played before, as in the validator's earlier tests: JUCE's VST3 hosting sizes its
    // bus lists in the first block.
    plugin->prepareToPlay (44100.0, 64);
    juce::AudioBuffer<float> first (channelsOf (*plugin), 64);
    processNoise (*plugin, first, random);
    changeProgramsAsPluginvalDoes (*plugin, GetParam().seed);
    // What earlier tests left for the host's message thread is gone when this one starts.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

    juce::MidiBuffer midi;
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        for (const int block : { 64, 128, 256, 512, 1024 })
        {
            plugin->releaseResources();
            plugin->prepareToPlay (rate, block);
            juce::AudioBuffer<float> buffer (channelsOf (*plugin), block);
            testsupport::RealtimeCounts counts;
            for (int b = 0; b < 10; ++b)
            {
                fillNoise (buffer, random);
                testsupport::RealtimeGuard guard;
                plugin->processBlock (buffer, midi);
                const auto blockCounts = guard.stop();
                counts.allocations += blockCounts.allocations;
                counts.deallocations += blockCounts.deallocations;
            }
            EXPECT_EQ (counts.allocations, 0) << rate << " Hz, " << block << " frames";
            EXPECT_EQ (counts.deallocations, 0) << rate << " Hz, " << block << " frames";
        }
    }
    plugin->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Built, ProgramChangeRealtime, testing::ValuesIn (programOrders()), orderName);
} // namespace
} // namespace integration
