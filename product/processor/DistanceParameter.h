#pragma once

#include "framework/core/Parameter.h"
#include "product/processor/BaseDistanceParameter.h"

// A length kept in micrometres that shows, rounds and reads its values in mils
// while imperial display is on. Imperial value texts carry the mark "i" so that a
// saved text reads back right whichever mode the reader is in.
class DistanceParameter : public Parameter, public BaseDistanceParameter
{
public:
    static constexpr juce::juce_wchar imperialMark = 'i';

    DistanceParameter (const juce::String& nameText, const juce::String& hostName, double highest, double initialValue);

    float getTickInterval (bool overDisplayRange) const override;
    double roundValue (double value) const override;
    juce::String normalisedToTextWithUnit (float x) const override;
    juce::String valueToText (double value) const override;
    bool textToValue (const juce::String& text, double& out) const override;
    bool textWithUnitToNormalised (const juce::String& text, float& out) const override;

    void setImperial (bool shouldBeImperial) override;

private:
    int shownDecimals() const { return imperial ? getImperialDecimals (kind, decimals) : decimals; }
};
