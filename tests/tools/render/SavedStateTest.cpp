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

// The values the tool set, kept beside the plug-in's state in either format, read back as
// they were written (names of any text, each float to the bit); the plug-in is given its
// state alone, as from a file the tool wrote before it kept any, which reads with none.
TEST (SavedStateTest, KeepsTheValuesSetBesideThePluginsState)
{
    const std::vector<SavedState::KeptValue> kept { { "Quality", 0.0f },
                                                    { "Input Trim", 0.6958333f },
                                                    { juce::String::fromUTF8 ("a=b \xc2\xb5m+%20\""), 1.0e-30f } };
    const auto small = juce::MemoryBlock ("state", 5).toBase64Encoding();
    const juce::TemporaryFile file;
    for (const juce::String format : { "VST3", "LV2" })
    {
        SCOPED_TRACE (format);
        const auto hostState = format == "VST3" ? vst3State (small) : lv2State (small);
        juce::String error;
        ASSERT_TRUE (file.getFile().replaceWithData (hostState.getData(), hostState.getSize()));
        const auto older = SavedState::read (file.getFile(), plugin (format), 49, error);
        ASSERT_TRUE (older.has_value()) << error;
        EXPECT_TRUE (older->kept.empty());

        const auto saved = SavedState::toFile (hostState, plugin (format), 49, kept, error);
        ASSERT_TRUE (saved.has_value()) << error;
        ASSERT_TRUE (file.getFile().replaceWithData (saved->getData(), saved->getSize()));
        const auto loaded = SavedState::read (file.getFile(), plugin (format), 49, error);
        ASSERT_TRUE (loaded.has_value()) << error;
        EXPECT_TRUE (loaded->state == older->state);
        ASSERT_EQ (loaded->kept.size(), kept.size());
        for (size_t i = 0; i < kept.size(); ++i)
        {
            EXPECT_EQ (loaded->kept[i].name, kept[i].name);
            EXPECT_EQ (loaded->kept[i].value, kept[i].value);
        }
    }
}

// A kept value is a name and a normalised value: anything else in the file refuses it, a
// name that a NUL, raw or escaped, would cut short to another among them.
TEST (SavedStateTest, RefusesAKeptValueNoParameterCanTake)
{
    for (const std::string text : { "Quality", "=0.5", "Quality=", "Quality=nan", "Quality=inf", "Quality=-0.5",
                                    "Quality=1.5", "Quality=0.5x", "Quality= 0.5", "Quality=0x1", "%00=0.5",
                                    "Quality%00x=0.5", "Quality%ED%A0%80=0.5", "Quality%FF=0.5", "Quality\xff=0.5" })
        EXPECT_FALSE (SavedState::KeptValue::fromText (text).has_value()) << text;
    EXPECT_FALSE (SavedState::KeptValue::fromText (std::string ("Quality\0x=0.5", 13)).has_value());

    // In the file, as the reader's own reasons quote what they read (a kept text is
    // Turtle's string, with its escapes undone)
    const struct
    {
        const char* kept;
        juce::String quoted;
    } cases[] = { { "Quality=2", "Quality=2" },
                  { "Quality=0\\u0000.5", "Quality=0\\u0000.5" },
                  { "Quality\\u0000x=0.5", "Quality\\u0000x=0.5" },
                  { "Quality=\\uD800", "Quality=???" } };
    const juce::TemporaryFile file;
    for (const auto& c : cases)
    {
        auto text = lv2State (juce::MemoryBlock ("state", 5).toBase64Encoding()).toString();
        text = text.replace ("\tstate:state", "\t<urn:veltmoor:gravora-render:set> \"" + juce::String (c.kept)
                                                   + "\" ;\n\tstate:state");
        ASSERT_TRUE (file.getFile().replaceWithText (text));
        juce::String error;
        EXPECT_FALSE (SavedState::read (file.getFile(), plugin ("LV2"), 49, error).has_value()) << c.kept;
        EXPECT_EQ (error, file.getFile().getFullPathName() + " is no state of this plug-in's LV2 (--save-state writes one): it keeps \""
                              + c.quoted + "\", where a parameter's name and a value from 0 to 1 belong");
    }
}
