#pragma once

#include "framework/core/Parameter.h"

// A frequency on a logarithmic scale, shown in Hz up to 2500 Hz and in kHz above.
class FrequencyParameter : public Parameter
{
public:
    // minimum must be above 0.
    FrequencyParameter (const juce::String& nameAndShortName, const juce::String& labelText, const juce::String& valueTextList,
                        double newMinimum, double newMaximum, double newDefault);

    void setRange (double newMinimum, double newMaximum) override;
    double getProcessingValue() const override;
    double normalisedToValue (float x) const override;
    float valueToNormalised (double value) const override;
    juce::String valueToText (double value) const override { return formatFrequency (false, value); }
    juce::String valueToTextWithUnit (double value) const override;
    bool textToValue (const juce::String& text, double& out) const override { return parse (text, false, out); }
    bool textWithUnitToValue (const juce::String& text, double& out) const override { return parse (text, true, out); }
    bool isLinearSnapping() const override { return false; }

    // scaled: kilohertz with one decimal above 2500 Hz; otherwise hertz rounded to hundreds there.
    virtual juce::String formatFrequency (bool scaled, double value) const;

private:
    double logMinimum = 0.0, logMaximum = 0.0;

    // bareKilo: a bare number below the range that fits it as kilohertz is read as kilohertz.
    bool parse (const juce::String& text, bool bareKilo, double& out) const;
};
