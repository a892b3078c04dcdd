// Every factory program, on a fresh instance, over full-scale white noise at 48 kHz in
// 512-frame blocks: once the output has begun, no block louder than +3.5 dBFS or quieter
// than -60 dBFS, and the loudest above -3 dBFS, both bounds moved by the program's own gain.
#include <gtest/gtest.h>

#include "RollingPlayHead.h"
#include "integration/HostedPlugin.h"

namespace integration
{
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
// The output begins after the reported latency (under 0.1 s) and the groove's look-ahead
// of half a revolution, which the host is not told by default: 0.9 s at 33 1/3 rpm.
constexpr double startSeconds = 1.25;
constexpr double measuredSeconds = 3.0;
// The blocks before the measurement come at the pace of a host playing in real time: a
// disc speed the program sets is prepared off the audio thread and handed over meanwhile,
// resetting the model well before the measurement starts, however busy the machine.
constexpr double pacedSeconds = startSeconds;

// Each factory program's gain from input to output: its -6 dB input trim and its lathe
// gain. Where that lies above 0 dB the ceiling rises by as much (the hot programs cut above
// full scale by design), and where it lies below, the loudest block may lie lower.
struct FactoryProgram
{
    const char* namePrefix;
    float gainDb;
};
constexpr FactoryProgram factoryPrograms[] { { "Default", -6.0f },   { "01 Hot", 6.0f },         { "02 Hot", 4.0f },
                                             { "03 Nice", 0.0f },    { "04 Punk", -1.0f },       { "05 Pop", -3.0f },
                                             { "06 Super HiFi", -2.5f }, { "07 Classic", -4.5f } };

const FactoryProgram* findFactoryProgram (const juce::String& name)
{
    for (const auto& program : factoryPrograms)
        if (name.startsWith (program.namePrefix))
            return &program;
    return nullptr; // an empty user slot: selecting it keeps the settings
}

// Some hosts list the programs in another order for each instance.
int indexOfProgram (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (int i = 0; i < plugin.getNumPrograms(); ++i)
        if (plugin.getProgramName (i) == name)
            return i;
    return -1;
}

// Full-scale noise overheats the simulated cutter head under the hotter programs, and an
// acting breaker lifts the cutter, silencing a program that plays the groove back. The
// breaker only indicates here, so the levels are the program's own.
void letTheBreakerOnlyIndicate (juce::AudioPluginInstance& plugin)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (64) == "Virtual Circuit Breaker")
            parameter->setValueNotifyingHost (0.5f); // "Indication" of Off, Indication, Action
}

struct BlockLevels
{
    float quietestDb = 1000.0f;
    float loudestDb = -1000.0f;
};

BlockLevels renderLevels (juce::AudioPluginInstance& plugin, juce::Random& random)
{
    RollingPlayHead playHead (rate);
    plugin.setPlayHead (&playHead);
    plugin.prepareToPlay (rate, blockSize);
    juce::AudioBuffer<float> buffer (channelsOf (plugin), blockSize);
    juce::MidiBuffer midi;
    BlockLevels levels;
    const auto skipped = (int) std::ceil (startSeconds * rate / blockSize);
    const auto blocks = skipped + (int) (measuredSeconds * rate / blockSize);
    for (int b = 0; b < blocks; ++b)
    {
        fillNoise (buffer, random, 1.0f);
        plugin.processBlock (buffer, midi);
        playHead.advance (blockSize);
        if (b * blockSize < pacedSeconds * rate)
            juce::Thread::sleep ((int) std::ceil (1000.0 * blockSize / rate));
        if (b < skipped)
            continue;
        float peak = 0.0f;
        for (int ch = 0; ch < plugin.getTotalNumOutputChannels(); ++ch)
            peak = juce::jmax (peak, buffer.getMagnitude (ch, 0, blockSize));
        const float db = juce::Decibels::gainToDecibels (peak, -1000.0f);
        levels.quietestDb = juce::jmin (levels.quietestDb, db);
        levels.loudestDb = juce::jmax (levels.loudestDb, db);
    }
    plugin.releaseResources();
    plugin.setPlayHead (nullptr);
    return levels;
}

class PresetLevels : public testing::TestWithParam<PluginFormat>
{
};

TEST_P (PresetLevels, EveryFactoryProgramKeepsNoiseWithinRange)
{
    juce::StringArray names;
    {
        const auto plugin = loadPlugin (GetParam(), rate, blockSize);
        ASSERT_NE (plugin, nullptr);
        for (int i = 0; i < plugin->getNumPrograms(); ++i)
            if (findFactoryProgram (plugin->getProgramName (i)) != nullptr)
                names.add (plugin->getProgramName (i));
    }
    ASSERT_EQ (names.size(), (int) std::size (factoryPrograms));

    juce::Random random (35);
    for (const auto& name : names)
    {
        const auto plugin = loadPlugin (GetParam(), rate, blockSize);
        ASSERT_NE (plugin, nullptr);
        letTheBreakerOnlyIndicate (*plugin);
        plugin->setCurrentProgram (indexOfProgram (*plugin, name));
        const auto levels = renderLevels (*plugin, random);
        const float gainDb = findFactoryProgram (name)->gainDb;
        EXPECT_LT (levels.loudestDb, 3.5f + juce::jmax (0.0f, gainDb)) << name;
        EXPECT_GT (levels.loudestDb, -3.0f + juce::jmin (0.0f, gainDb)) << name;
        EXPECT_GT (levels.quietestDb, -60.0f) << name;
    }
}

INSTANTIATE_TEST_SUITE_P (Built, PresetLevels, testing::ValuesIn (builtFormats()),
                          formatName);
} // namespace
} // namespace integration
