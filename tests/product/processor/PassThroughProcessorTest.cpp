/*
 * Runs a stereo trim processor on constant signals, so that one output sample divided by the input
 * gives the gain directly. Parameters are found by display name and set as normalised values, as a
 * host does it. The last sample of a block is the one read, where a gain ramp has had the whole
 * block to settle.
 */
#include <gtest/gtest.h>

#include "product/processor/PassThroughProcessor.h"
#include "support/RealtimeGuard.h"

namespace
{
juce::AudioProcessorParameter* findParameter (juce::AudioProcessor& p, const juce::String& name)
{
    for (auto* param : p.getParameters())
        if (param->getName (64) == name)
            return param;
    return nullptr;
}

void fill (juce::AudioBuffer<float>& buffer, float value)
{
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        juce::FloatVectorOperations::fill (buffer.getWritePointer (ch), value, buffer.getNumSamples());
}
} // namespace

TEST (PassThroughProcessor, HasStereoInputAndOutputBuses)
{
    PassThroughProcessor processor;
    // These stop the test on failure, since getBus returns nullptr for a missing bus and is
    // dereferenced below.
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_NE (processor.getBypassParameter(), nullptr);
}

TEST (PassThroughProcessor, TrimsWithoutAllocatingOrLocking)
{
    PassThroughProcessor processor;
    auto* trim = findParameter (processor, "InputTrim");
    ASSERT_NE (trim, nullptr);
    // setValueNotifyingHost takes 0 to 1, so the text "-6" is first converted to its normalised
    // value.
    trim->setValueNotifyingHost (trim->getValueForText ("-6"));
    processor.prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    fill (buffer, 1.0f);
    // Buffers are made before the guard and the counts taken before the expectations, so only
    // processBlock is measured.
    testsupport::RealtimeGuard guard;
    processor.processBlock (buffer, midi);
    const auto counts = guard.stop();

    EXPECT_TRUE (counts.isClean());
    EXPECT_NEAR (buffer.getSample (0, 511), juce::Decibels::decibelsToGain (-6.0f), 1.0e-4f);
    EXPECT_NEAR (buffer.getSample (1, 511), juce::Decibels::decibelsToGain (-6.0f), 1.0e-4f);
}

TEST (PassThroughProcessor, BypassRampsBackToUnity)
{
    PassThroughProcessor processor;
    findParameter (processor, "InputTrim")->setValueNotifyingHost (0.0f); // -24 dB
    processor.prepareToPlay (48000.0, 4800);
    // Set after prepareToPlay, so the gain has to travel from -24 dB to unity within these 4800
    // samples (100 ms).
    processor.getBypassParameter()->setValueNotifyingHost (1.0f);

    juce::AudioBuffer<float> buffer (2, 4800);
    juce::MidiBuffer midi;
    fill (buffer, 0.5f);
    processor.processBlock (buffer, midi);
    EXPECT_FLOAT_EQ (buffer.getSample (0, 4799), 0.5f);
}

TEST (PassThroughProcessor, StateRoundTripsAndRefusesForeignChunks)
{
    PassThroughProcessor source;
    findParameter (source, "InputTrim")->setValueNotifyingHost (0.75f);
    juce::MemoryBlock state;
    source.getStateInformation (state);

    PassThroughProcessor restored;
    restored.setStateInformation (state.getData(), (int) state.getSize());
    EXPECT_NEAR (findParameter (restored, "InputTrim")->getValue(), 0.75f, 1.0e-3f);

    // Loaded over a restored 0.75, which must survive: 12 bytes, the terminating null included.
    const char garbage[] = "not a state";
    restored.setStateInformation (garbage, (int) sizeof (garbage));
    EXPECT_NEAR (findParameter (restored, "InputTrim")->getValue(), 0.75f, 1.0e-3f);
}
