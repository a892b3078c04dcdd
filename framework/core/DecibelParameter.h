#pragma once

#include <cmath>

#include "framework/core/Parameter.h"

// A level in decibels whose DSP value is the linear gain of the rounded level.
class DecibelParameter : public Parameter
{
public:
    DecibelParameter (const juce::String& nameAndShortName, const juce::String& labelText, const juce::String& unitText,
                      int numDecimals, const juce::String& valueTextList, double lowest, double highest,
                      double initialValue, std::uint32_t flagWord, const juce::String& typeTag = "DecibelParameter")
        : Parameter (nameAndShortName, labelText, unitText, numDecimals, valueTextList, lowest, highest, initialValue, flagWord)
    {
        typeName = typeTag;
    }

    // ln 10 / 20: exp (dB * this) is 10^(dB / 20).
    static constexpr double decibelsToGainExponent = 0.1151292546497023;

    double getProcessingValue() const override { return std::exp (roundValue (getValue()) * decibelsToGainExponent); }
    bool isLinearSnapping() const override { return false; }
};
