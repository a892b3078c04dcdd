#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "framework/core/ParamList.h"

// What the host sees of one framework parameter. Holds no value of its own: every
// call looks the parameter up by index and answers from it, so host, editor and DSP
// share one value. An index outside the list answers for the fallback parameter.
//
// Its ID is the parameter's name: the LV2 and VST3 wrappers key parameters by ID,
// and without one every parameter of the LV2 bundle shares a single URI. Its range
// is what LV2 hosts show and send: a continuous parameter's own range, mapped by the
// parameter's conversions; for a stepped one the normalised range, because the LV2
// wrapper writes scale points as normalised positions.
class VeltmoorAudioProcessorParameter : public juce::RangedAudioParameter
{
public:
    VeltmoorAudioProcessorParameter (const ParamList& parameters, int frameworkIndex);

    int getFrameworkIndex() const { return index; }
    Parameter& getFrameworkParameter() const { return parameters.getParameter (index); }

    const juce::NormalisableRange<float>& getNormalisableRange() const override { return hostRange; }

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;
    bool isOrientationInverted() const override;
    bool isAutomatable() const override;
    bool isMetaParameter() const override;
    Category getCategory() const override { return genericParameter; }
    juce::String getCurrentValueAsText() const override;
    juce::StringArray getAllValueStrings() const override;

private:
    const ParamList& parameters;
    const int index;
    const juce::NormalisableRange<float> hostRange;

    juce::NormalisableRange<float> makeHostRange() const;

    bool hasFlag (std::uint32_t flag) const { return (getFrameworkParameter().getFlags() & flag) != 0; }
};
