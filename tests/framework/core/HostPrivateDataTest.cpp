#include <cstring>

#include <gtest/gtest.h>

#include "framework/core/HostPrivateData.h"
#include "TestProcessor.h"

using namespace testprocessor;

namespace
{
juce::MemoryBlock joined (const juce::MemoryBlock& chunk, const juce::MemoryBlock& privateData)
{
    auto block = chunk;
    block.append (privateData.getData(), privateData.getSize());
    return block;
}

juce::MemoryBlock chunkOf (const juce::String& xml)
{
    juce::MemoryBlock block;
    StateChunk::write (*juce::parseXML (xml), block);
    return block;
}
} // namespace

// A session saved bypassed opens bypassed, and the host's bypass parameter shows it (the
// VST3 controller reads it after the state). The product's chunk in front is the one a
// save without the bypass writes, byte for byte, and saved again the state is the same.
TEST (HostPrivateData, ABypassSavedWithTheStateComesBack)
{
    TestProcessor source;
    source.controller.setParameterValue (tone, 0.7f);
    const auto playing = saveState (source);
    source.controller.setParameterValue (bypass, 1.0f);
    const auto bypassed = saveState (source);

    ASSERT_GT (bypassed.getSize(), playing.getSize());
    EXPECT_EQ (std::memcmp (bypassed.getData(), playing.getData(), playing.getSize()), 0);
    EXPECT_LE (bypassed.getSize() - playing.getSize(), (size_t) HostPrivateData::maxBytes);

    TestProcessor restored;
    restored.parameter (bypass).consumeChangeBits (~0u);
    restored.setStateInformation (bypassed.getData(), (int) bypassed.getSize());
    EXPECT_DOUBLE_EQ (restored.parameter (bypass).getValue(), 1.0);
    EXPECT_EQ (restored.getBypassParameter()->getValue(), 1.0f);
    EXPECT_TRUE (restored.parameter (bypass).testChangeBits (Parameter::hostChange | Parameter::dspChange));
    EXPECT_EQ (restored.parameter (tone).getValueText(), source.parameter (tone).getValueText());
    EXPECT_EQ (saveState (restored), bypassed);
}

// A state without the private data (older ones, or one whose private data cannot be read,
// its Bypass anything but the "1" written included) plays; a state the product refuses changes nothing, the bypass included.
TEST (HostPrivateData, AStateWithoutItPlays)
{
    TestProcessor source;
    const auto chunk = saveState (source);
    const struct
    {
        const char* name;
        juce::MemoryBlock block;
    } cases[] = {
        { "older state", chunk },
        { "bypass 0", joined (chunk, chunkOf ("<HostPrivateData Bypass=\"0\"/>")) },
        { "other tag", joined (chunk, chunkOf ("<OtherData Bypass=\"1\"/>")) },
        { "not a chunk", joined (chunk, juce::MemoryBlock ("HostPrivateData Bypass=1", 24)) },
        { "trailing text", joined (chunk, chunkOf ("<HostPrivateData Bypass=\"1junk\"/>")) },
        { "past 32 bits", joined (chunk, chunkOf ("<HostPrivateData Bypass=\"4294967297\"/>")) },
        { "leading space", joined (chunk, chunkOf ("<HostPrivateData Bypass=\" 1\"/>")) },
        { "trailing space", joined (chunk, chunkOf ("<HostPrivateData Bypass=\"1 \"/>")) },
        { "leading zero", joined (chunk, chunkOf ("<HostPrivateData Bypass=\"01\"/>")) },
        { "signed", joined (chunk, chunkOf ("<HostPrivateData Bypass=\"+1\"/>")) },
        { "decimal", joined (chunk, chunkOf ("<HostPrivateData Bypass=\"1.0\"/>")) },
        { "empty", joined (chunk, chunkOf ("<HostPrivateData Bypass=\"\"/>")) },
        { "no value", joined (chunk, chunkOf ("<HostPrivateData/>")) },
        { "too long", joined (chunk, chunkOf ("<HostPrivateData Bypass=\"1\" filler=\"" + juce::String::repeatedString ("x", 200) + "\"/>")) },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        TestProcessor restored;
        restored.controller.setParameterValue (bypass, 1.0f);
        restored.setStateInformation (c.block.getData(), (int) c.block.getSize());
        EXPECT_DOUBLE_EQ (restored.parameter (bypass).getValue(), 0.0);
    }

    TestProcessor refusing;
    refusing.controller.setParameterValue (bypass, 1.0f);
    const auto other = joined (chunkOf ("<OtherProduct/>"), chunkOf ("<HostPrivateData Bypass=\"0\"/>"));
    refusing.setStateInformation (other.getData(), (int) other.getSize());
    EXPECT_DOUBLE_EQ (refusing.parameter (bypass).getValue(), 1.0);
}
