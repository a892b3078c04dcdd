#pragma once

#include "framework/core/Parameter.h"

// An on/off parameter: range 0 to 1 whatever it is given, two steps, and the first
// value text below 0.5, the second from 0.5 on.
class BooleanParameter : public Parameter
{
public:
    BooleanParameter (const juce::String& nameAndShortName, const juce::String& labelText, const juce::String& valueTextList,
                      double initialValue, std::uint32_t flagWord, const juce::String& typeTag = "BooleanParameter")
        : Parameter (nameAndShortName, labelText, {}, 0, valueTextList, 0.0, 1.0, initialValue, flagWord)
    {
        typeName = typeTag;
    }

    int getNumSteps() const override { return 2; }
    void setRange (double, double) override { Parameter::setRange (0.0, 1.0); }
    juce::String valueToText (double value) const override { return value < 0.5 ? minimumText : maximumText; }
};
