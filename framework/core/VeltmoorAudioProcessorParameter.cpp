#include "framework/core/VeltmoorAudioProcessorParameter.h"

#include <cmath>

VeltmoorAudioProcessorParameter::VeltmoorAudioProcessorParameter (const ParamList& parameterList, int frameworkIndex)
    : juce::RangedAudioParameter ({ parameterList.getParameter (frameworkIndex).getName(), 1 },
                                  parameterList.getParameter (frameworkIndex).getID()),
      parameters (parameterList),
      index (frameworkIndex),
      hostRange (makeHostRange())
{
}

juce::NormalisableRange<float> VeltmoorAudioProcessorParameter::makeHostRange() const
{
    const auto& parameter = getFrameworkParameter();

    if (parameter.getNumSteps() != 0 || ! (parameter.getMinimum() < parameter.getMaximum()))
        return { 0.0f, 1.0f };

    const auto* list = &parameters;
    const int at = index;
    return { (float) parameter.getMinimum(), (float) parameter.getMaximum(),
             [list, at] (float, float, float normalised)
             { return (float) list->getParameter (at).normalisedToValue (normalised); },
             [list, at] (float, float, float value) { return list->getParameter (at).valueToNormalised (value); } };
}

float VeltmoorAudioProcessorParameter::getValue() const
{
    return getFrameworkParameter().getNormalisedValue();
}

// The host already knows the value it sent, so the host change bit stays clear;
// the DSP and the editor's controls are told. A stepped parameter takes the host's value
// at the step its own readings give it (getIntValue, its text), with their rounding: a
// switch holds 0 or 1 as soon as it is set, a value half-way between two steps plays what
// it played before it was held, and the host is told the step it did not send.
void VeltmoorAudioProcessorParameter::setValue (float newValue)
{
    auto& parameter = getFrameworkParameter();
    const auto held = parameter.getNumSteps() != 0 && std::isfinite (newValue)
                          ? parameter.valueToNormalised (Parameter::roundToInt (parameter.normalisedToValue (newValue)))
                          : newValue;
    parameter.setNormalisedValue (false, Parameter::allChanges & ~Parameter::hostChange, held);
    if (held != newValue)
        parameter.setChangeBits (Parameter::hostChange);
}

float VeltmoorAudioProcessorParameter::getDefaultValue() const
{
    const auto& parameter = getFrameworkParameter();
    return parameter.valueToNormalised (parameter.getDefaultValue());
}

juce::String VeltmoorAudioProcessorParameter::getName (int) const
{
    return getFrameworkParameter().getID();
}

juce::String VeltmoorAudioProcessorParameter::getLabel() const
{
    return getFrameworkParameter().getUnit();
}

int VeltmoorAudioProcessorParameter::getNumSteps() const
{
    return isDiscrete() ? getFrameworkParameter().getNumSteps() : juce::AudioProcessor::getDefaultNumParameterSteps();
}

bool VeltmoorAudioProcessorParameter::isDiscrete() const
{
    return getFrameworkParameter().getNumSteps() != 0;
}

bool VeltmoorAudioProcessorParameter::isBoolean() const
{
    return getFrameworkParameter().getNumSteps() == 2;
}

juce::String VeltmoorAudioProcessorParameter::getText (float normalisedValue, int) const
{
    return getFrameworkParameter().normalisedToText (normalisedValue);
}

// Text it cannot read gives the current value: some wrappers hand -1 to the host
// as if it were a valid position.
float VeltmoorAudioProcessorParameter::getValueForText (const juce::String& text) const
{
    const auto& parameter = getFrameworkParameter();
    float normalised = 0.0f;

    if (parameter.textToNormalised (text, normalised) && std::isfinite (normalised))
        return normalised;

    return parameter.getNormalisedValue();
}

bool VeltmoorAudioProcessorParameter::isOrientationInverted() const
{
    return hasFlag (Parameter::inverted);
}

bool VeltmoorAudioProcessorParameter::isAutomatable() const
{
    return ! hasFlag (Parameter::notAutomatable);
}

bool VeltmoorAudioProcessorParameter::isMetaParameter() const
{
    return hasFlag (Parameter::metaParameter);
}

juce::String VeltmoorAudioProcessorParameter::getCurrentValueAsText() const
{
    return getFrameworkParameter().getValueText();
}

juce::StringArray VeltmoorAudioProcessorParameter::getAllValueStrings() const
{
    juce::StringArray texts;

    if (! isDiscrete())
        return texts;

    const auto& parameter = getFrameworkParameter();

    for (int value = parameter.getMinimumInt(); value <= parameter.getMaximumInt(); ++value)
        texts.add (parameter.valueToText (value));

    return texts;
}
