#pragma once

#include "framework/core/Parameter.h"

// An integer choice. Its values are named only through the list of value texts, one
// per step from the minimum up; without texts it shows plain integers.
class DiscreteParameter : public Parameter
{
public:
    DiscreteParameter (const juce::String& nameAndShortName, const juce::String& labelText, const juce::String& unitText,
                       int newMinimum, int newMaximum, int newDefault, const juce::String& valueTextList,
                       std::uint32_t newFlags);

    int getNumSteps() const override { return (int) std::floor (maximum - minimum + 1.0); }
    double getProcessingValue() const override { return getValue(); }
    juce::String valueToText (double value) const override;
    bool textToValue (const juce::String& text, double& out) const override;
};
