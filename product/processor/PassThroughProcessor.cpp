#include "product/processor/PassThroughProcessor.h"

PassThroughProcessor::PassThroughProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    auto trim = std::make_unique<juce::AudioParameterFloat> (
        juce::ParameterID { "InputTrim", 1 }, "InputTrim",
        juce::NormalisableRange<float> (-24.0f, 24.0f, 0.1f), 0.0f,
        juce::AudioParameterFloatAttributes().withLabel ("dB"));
    inputTrim = trim.get();
    addParameter (trim.release());

    auto bypassParam = std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "Bypass", 1 }, "Bypass", false);
    bypass = bypassParam.get();
    addParameter (bypassParam.release());
}

const juce::String PassThroughProcessor::getName() const
{
    return JucePlugin_Name;
}

void PassThroughProcessor::prepareToPlay (double sampleRate, int)
{
    gain.reset (sampleRate, 0.02);
    gain.setCurrentAndTargetValue (juce::Decibels::decibelsToGain (inputTrim->get()));
}

bool PassThroughProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
        && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void PassThroughProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    gain.setTargetValue (bypass->get() ? 1.0f : juce::Decibels::decibelsToGain (inputTrim->get()));
    if (! gain.isSmoothing() && gain.getTargetValue() == 1.0f)
        return;
    gain.applyGain (buffer, buffer.getNumSamples());
}

void PassThroughProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    juce::XmlElement root ("VMRGravoraREF");
    root.setAttribute ("InputTrim", inputTrim->get());
    root.setAttribute ("Bypass", bypass->get());
    copyXmlToBinary (root, destData);
}

void PassThroughProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    auto xml = getXmlFromBinary (data, sizeInBytes);
    if (xml == nullptr || ! xml->hasTagName ("VMRGravoraREF"))
        return;
    const auto trim = xml->getDoubleAttribute ("InputTrim", inputTrim->get());
    if (std::isfinite (trim))
        *inputTrim = (float) trim;
    *bypass = xml->getBoolAttribute ("Bypass", bypass->get());
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PassThroughProcessor();
}
