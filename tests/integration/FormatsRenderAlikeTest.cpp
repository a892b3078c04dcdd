// One saved state, rendered by the render tool with another quality and disc speed set,
// comes out the same to the bit through the VST3 and the LV2, although their wrappers hand
// the plug-in the values at different times: JUCE's VST3 wrapper before the prepare (the
// plug-in is stopped), its LV2 wrapper only in a render call.
#include "integration/HostedPlugin.h"
#include "integration/RenderToolRun.h"

namespace integration
{
namespace
{
// The VST3 state JUCE's hosting keeps for the plug-in state of an LV2 state the tool saved.
bool writeAsVst3State (const juce::File& lv2State, const juce::File& vst3State)
{
    const auto text = lv2State.loadFileAsString();
    const auto encoded = text.fromFirstOccurrenceOf (":StateString> \"", false, false).upToFirstOccurrenceOf ("\"", false, false);
    juce::XmlElement envelope ("VST3PluginState");
    envelope.createNewChildElement ("IComponent")->addTextElement (encoded);
    juce::MemoryBlock state;
    juce::AudioProcessor::copyXmlToBinary (envelope, state);
    return encoded.isNotEmpty() && vst3State.replaceWithData (state.getData(), state.getSize());
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return 1.0f;
    float largest = 0.0f;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = juce::jmax (largest, std::abs (a.getSample (ch, i) - b.getSample (ch, i)));
    return largest;
}
} // namespace

// The preprocessors' FFT filters count their blocks from the engine's last start, which a
// quality change makes, and a disc speed places the groove anew: the same state renders the
// same only if both are made at the same frame in both formats.
TEST_F (RenderTool, OneStateInEcoAt45RendersTheSameThroughVst3AndLv2)
{
    const auto& vst3 = builtFormats().front();
    const auto& lv2 = builtFormats().back();
    const auto lv2State = folder.getChildFile ("state.ttl"), vst3State = folder.getChildFile ("state.bin");
    ASSERT_EQ (render ({ "--program", "5", "--set", "Pickup Type=Pickup: Hifi", "--set", "Noise Active=On", "--set",
                         "Lacquer Unevenness=50", "--save-state", lv2State.getFullPathName() },
                       lv2.path, folder.getChildFile ("saving.wav"))
                  .exitCode,
              0);
    ASSERT_TRUE (writeAsVst3State (lv2State, vst3State));

    const auto fromVst3 = folder.getChildFile ("vst3.wav"), fromLv2 = folder.getChildFile ("lv2.wav");
    ASSERT_EQ (render ({ "--load-state", vst3State.getFullPathName(), "--set", "Quality=Eco", "--set", "DiscSpeed=45" }, vst3.path, fromVst3).exitCode, 0);
    ASSERT_EQ (render ({ "--load-state", lv2State.getFullPathName(), "--set", "Quality=Eco", "--set", "DiscSpeed=45" }, lv2.path, fromLv2).exitCode, 0);
    const auto audio = readWav (fromVst3);
    EXPECT_GT (audio.getMagnitude (0, audio.getNumSamples()), 0.01f);
    EXPECT_EQ (largestDifference (audio, readWav (fromLv2)), 0.0f);
}
} // namespace integration
