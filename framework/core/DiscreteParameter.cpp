/*
 * Converts between an integer value and its text, both ways counting the list of value texts from
 * the minimum.
 */
#include "framework/core/DiscreteParameter.h"

#include "framework/core/TextNumber.h"

DiscreteParameter::DiscreteParameter (const juce::String& nameAndShortName, const juce::String& labelText,
                                      const juce::String& unitText, int newMinimum, int newMaximum,
                                      int newDefault, const juce::String& valueTextList, std::uint32_t newFlags)
    : Parameter (nameAndShortName, labelText, unitText, 0, valueTextList, newMinimum, newMaximum, newDefault, newFlags)
{
    typeName = "DiscreteParameter";
    minimumText.clear();
    maximumText.clear();
    centreText.clear();
}

juce::String DiscreteParameter::valueToText (double value) const
{
    if (valueTexts.isEmpty())
        return juce::String (roundToInt (value));
    // With a minimum of 2, value 4 gives index 2, the third text. A value outside the list gives
    // an empty string rather than a number.
    const int index = roundToInt (value - minimum);
    return index >= 0 && index < valueTexts.size() ? valueTexts[index] : juce::String();
}

bool DiscreteParameter::textToValue (const juce::String& text, double& out) const
{
    // Starts from the current value, before the number and then the texts are tried.
    out = getValue();
    // A comma ends the number here: "2,5" is 2.
    bool understood = TextNumber::readLeading (text, out);

    // A value text wins over a number, and a later text over an earlier one.
    for (int i = 0; i < valueTexts.size(); ++i)
    {
        if (text.equalsIgnoreCase (valueTexts[i]))
        {
            // The reverse of valueToText: the third text with a minimum of 2 gives 4.
            out = minimum + i;
            understood = true;
        }
    }
    return understood;
}
