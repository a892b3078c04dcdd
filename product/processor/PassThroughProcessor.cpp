/*
 * Runs stereo audio through a single smoothed trim gain. The parameters are built before the base
 * class, prepareToPlay sets up the ramp, and each block then only moves its target.
 */
#include "product/processor/PassThroughProcessor.h"

#include "framework/core/BooleanParameter.h"
#include "framework/core/DecibelParameter.h"

PassThroughProcessor::PassThroughProcessor()
    : VeltmoorAudioProcessor (createParameters(),
                              BusesProperties()
                                  .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                  .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

// Called for the base class's constructor argument, so it must not use the processor's own
// members, which do not exist yet.
std::unique_ptr<ParamManager> PassThroughProcessor::createParameters()
{
    auto manager = std::make_unique<ParamManager> (ProductInfo { JucePlugin_Name, JucePlugin_Manufacturer },
                                                   parameterCount, 1, 0);
    manager->setParameter (inputTrim, std::make_unique<DecibelParameter> ("InputTrim", "", "dB", 1, "", -24.0, 24.0,
                                                                          0.0, 0u));
    manager->setParameter (masterBypass,
                           std::make_unique<BooleanParameter> ("MasterBypass", "Bypass", "Off|On", 0.0,
                                                               Parameter::bypass | Parameter::notStored
                                                                   | Parameter::notRecorded));
    manager->slots.front().name = "Default";
    // The slots take the live values, so the parameters must be in place by now.
    manager->fillSlotsFromLiveValues();
    manager->settleSlots();
    return manager;
}

void PassThroughProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Comes first because the ramp length depends on the prepared rate: 0.02 s at 48000 Hz is 960
    // samples.
    VeltmoorAudioProcessor::prepareToPlay (sampleRate, maximumExpectedSamplesPerBlock);
    gain.reset (preparedSampleRate, 0.02);
    // Starts at the target, so playback does not begin with a fade from an older gain.
    gain.setCurrentAndTargetValue (controller.getManager().getParameter (inputTrim).getProcessingValue());
}

bool PassThroughProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    return layouts.getMainInputChannelSet() == juce::AudioChannelSet::stereo()
           && layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo();
}

void PassThroughProcessor::processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&, bool bypassed)
{
    juce::ScopedNoDenormals noDenormals;
    // Bypass is a ramp to gain 1, which avoids a jump in level when it is switched.
    gain.setTargetValue (bypassed ? 1.0 : controller.getManager().getParameter (inputTrim).getProcessingValue());

    // A settled gain of 1 would change no sample. While smoothing, the block must still be
    // processed, or the ramp would not advance.
    if (! gain.isSmoothing() && gain.getTargetValue() == 1.0)
        return;

    gain.applyGain (buffer, buffer.getNumSamples());
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    // The caller takes ownership of the new processor.
    return new PassThroughProcessor();
}
