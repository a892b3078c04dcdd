#pragma once

#include <memory>
#include <vector>

#include "framework/core/BooleanParameter.h"
#include "framework/core/DecibelParameter.h"
#include "framework/core/DiscreteParameter.h"
#include "framework/core/FrequencyParameter.h"
#include "framework/core/VeltmoorAudioProcessor.h"
#include "TestProduct.h"

// A small product on the processor base: one parameter of every kind, between
// them every flag the base treats specially.
namespace testprocessor
{
enum Index
{
    gain,     // "Gain|G" dB, depends on the sample rate (0x8)
    cutoff,   // "Cutoff" Hz, no flags
    quality,  // "Quality" Eco/Normal/Precise, not set by presets (0x100)
    enable,   // "Enable" Off/On, not automatable (0x4)
    position, // "Position", not stored (0x400)
    bypass,   // "Bypass" Off/On: bypass, not recorded, not stored (0x1410)
    tone,     // "Tone" 0..10, dispatched first (0x200)
    parameterCount
};

constexpr int factorySlots = 2;
constexpr int userSlots = 2;

inline std::unique_ptr<ParamManager> makeManager()
{
    auto manager = std::make_unique<ParamManager> (testproduct::info(), parameterCount, factorySlots, userSlots);
    auto& m = *manager;
    m.setParameter (gain, std::make_unique<DecibelParameter> ("Gain|G", "Output Gain", "dB", 1, "", -24.0, 24.0, 0.0,
                                                              Parameter::dependsOnSampleRate));
    m.setParameter (cutoff, std::make_unique<FrequencyParameter> ("Cutoff", "", "", 20.0, 20000.0, 1000.0));
    m.setParameter (quality, std::make_unique<DiscreteParameter> ("Quality", "", "", 0, 2, 1, "Eco|Normal|Precise",
                                                                  Parameter::notSetByPresets));
    m.setParameter (enable, std::make_unique<BooleanParameter> ("Enable", "", "Off|On", 1.0, Parameter::notAutomatable));
    m.setParameter (position, std::make_unique<Parameter> ("Position", "", "s", 2, "", 0.0, 60.0, 0.0, Parameter::notStored));
    m.setParameter (bypass, std::make_unique<BooleanParameter> ("Bypass", "", "Off|On", 0.0,
                                                                Parameter::bypass | Parameter::notStored
                                                                    | Parameter::notRecorded));
    m.setParameter (tone, std::make_unique<Parameter> ("Tone", "", "", 1, "", 0.0, 10.0, 5.0, Parameter::metaParameter));
    m.declareStringStates ({ { "markers", "" } });

    for (int slot = 0; slot < m.slotCount(); ++slot)
        m.slots[(size_t) slot].name = slot == 0 ? juce::String ("Default") : "Slot " + juce::String (slot);

    m.fillSlotsFromLiveValues();
    m.settleSlots();
    return manager;
}

// Records what the base hands it; processing scales by a third, so a float block
// comes back as the double result rounded to float.
class TestProcessor : public VeltmoorAudioProcessor
{
public:
    explicit TestProcessor (std::unique_ptr<ParamManager> manager = makeManager(), std::vector<int> hostOrder = {})
        : VeltmoorAudioProcessor (std::move (manager),
                                  BusesProperties()
                                      .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                      .withOutput ("Output", juce::AudioChannelSet::stereo(), true),
                                  std::move (hostOrder))
    {
    }

    void processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&, bool bypassed) override
    {
        ++blocks;
        lastBypassed = bypassed;
        lastChannels = buffer.getNumChannels();
        lastSamples = buffer.getNumSamples();
        secondInputPeak = buffer.getNumChannels() > 1 ? buffer.getMagnitude (1, 0, buffer.getNumSamples()) : -1.0;
        buffer.applyGain (1.0 / 3.0);
    }

    void parameterChanged (int index) override { changedParameters.push_back (index); }

    Parameter& parameter (int index) { return controller.getManager().getParameter (index); }

    int blocks = 0;
    bool lastBypassed = false;
    int lastChannels = 0, lastSamples = 0;
    double secondInputPeak = 0.0;
    std::vector<int> changedParameters;
};

// The state a host would save.
inline juce::MemoryBlock saveState (juce::AudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}
} // namespace testprocessor
