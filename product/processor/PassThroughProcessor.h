#pragma once

#include "framework/core/VeltmoorAudioProcessor.h"

// Stand-in product on the framework base until the lathe simulation lands:
// applies the input trim and otherwise passes the stereo programme through.
class PassThroughProcessor : public VeltmoorAudioProcessor
{
public:
    enum Index
    {
        inputTrim,
        masterBypass,
        parameterCount
    };

    PassThroughProcessor();

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processDoubleBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midi, bool bypassed) override;

    // The process reads the trim itself, block by block, so no change needs passing on.
    void parameterChanged (int) override {}

    bool hasEditor() const override { return false; }

private:
    juce::SmoothedValue<double> gain;

    static std::unique_ptr<ParamManager> createParameters();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PassThroughProcessor)
};
