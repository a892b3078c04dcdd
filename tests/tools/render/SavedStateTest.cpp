#include <gtest/gtest.h>

#include "framework/core/StateChunk.h"
#include "tools/render/SavedState.h"

namespace
{
juce::PluginDescription plugin (const juce::String& format)
{
    juce::PluginDescription description;
    description.pluginFormatName = format;
    description.fileOrIdentifier = "urn:veltmoor:vmr-gravora-ref";
    return description;
}

// JUCE's VST3 host state holding the component state given.
juce::MemoryBlock vst3State (const juce::String& component)
{
    juce::XmlElement envelope ("VST3PluginState");
    envelope.createNewChildElement ("IComponent")->addTextElement (component);
    juce::MemoryBlock block;
    StateChunk::write (envelope, block);
    return block;
}

// The LV2 state lilv writes, holding the state string given.
juce::MemoryBlock lv2State (const juce::String& state)
{
    const auto text = "<urn:veltmoor:vmr-gravora-ref/savedState>\n\ta pset:Preset ;\n"
                      "\tlv2:appliesTo <urn:veltmoor:vmr-gravora-ref> ;\n\tstate:state [\n"
                      "\t\t<urn:veltmoor:vmr-gravora-ref:StateString> \"" + state + "\"\n\t] .\n";
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}
} // namespace

// A state larger than the plug-in reads is refused as too large from the number in front
// of its base64, before a character of it is decoded or handed to the plug-in (one byte
// past the cap was decoded and parsed for 15-22 s, then refused as "damaged, or of
// another version").
TEST (SavedStateTest, AStateBeyondThePluginsCapIsRefusedAsTooLarge)
{
    const auto beyond = juce::String (StateChunk::maxBlockBytes + 1) + ".AAAA";
    const auto small = juce::MemoryBlock ("state", 5).toBase64Encoding();
    const juce::TemporaryFile file;
    struct Case
    {
        const char* format;
        juce::MemoryBlock beyond, small;
    };
    const Case cases[] { { "VST3", vst3State (beyond), vst3State (small) }, { "LV2", lv2State (beyond), lv2State (small) } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.format);
        juce::String error;
        ASSERT_TRUE (file.getFile().replaceWithData (c.small.getData(), c.small.getSize()));
        EXPECT_TRUE (SavedState::read (file.getFile(), plugin (c.format), 49, error).has_value()) << error;
        ASSERT_TRUE (file.getFile().replaceWithData (c.beyond.getData(), c.beyond.getSize()));
        EXPECT_FALSE (SavedState::read (file.getFile(), plugin (c.format), 49, error).has_value());
        EXPECT_EQ (error, file.getFile().getFullPathName() + " is no state of this plug-in's " + c.format
                              + " (--save-state writes one): its state is too large: 134217738 bytes, where the "
                                "plug-in reads at most 134217737");
    }
}
