/*
 * Maps a frequency to the 0 to 1 range by its logarithm, so equal steps are equal ratios, and
 * converts it to and from text. The logarithms of both bounds are cached by setRange and used by
 * both mappings, so a range change has to go through it. Display and processing share one
 * threshold and rounding, which keeps the frequency processed equal to the one shown.
 */
#include "framework/core/FrequencyParameter.h"

#include <cmath>

#include "framework/core/TextNumber.h"

namespace
{
constexpr double kilohertzThreshold = 2500.0;
}

FrequencyParameter::FrequencyParameter (const juce::String& nameAndShortName, const juce::String& labelText,
                                        const juce::String& valueTextList, double newMinimum, double newMaximum,
                                        double newDefault)
    : Parameter (nameAndShortName, labelText, "Hz", 1, valueTextList, newMinimum, newMaximum, newDefault, dependsOnSampleRate)
{
    typeName = "FrequencyParameter";
    // The base constructor cannot reach this override, so the logarithms are set here, before the
    // normalised value is refreshed.
    FrequencyParameter::setRange (newMinimum, newMaximum);
    refreshNormalisedValue();
}

void FrequencyParameter::setRange (double newMinimum, double newMaximum)
{
    Parameter::setRange (newMinimum, newMaximum);
    logMinimum = std::log (newMinimum);
    logMaximum = std::log (newMaximum);
}

double FrequencyParameter::getProcessingValue() const
{
    const double v = getValue();
    if (v <= kilohertzThreshold)
        return roundValueTo (0, v);
    // 3456 Hz becomes 3.5 kHz and is processed as 3500 Hz.
    return roundValueTo (1, v / 1000.0) * 1000.0;
}

double FrequencyParameter::normalisedToValue (float x) const
{
    // The negated test also sends NaN to the minimum. Both ends return the exact bounds, free of
    // rounding by log and exp.
    if (! (x > 0.0f))
        return minimum;
    if (x >= 1.0f)
        return maximum;
    // With a range of 20 to 20000, x = 0.5 gives about 632 Hz, the geometric middle.
    return std::exp (logMinimum + (logMaximum - logMinimum) * (double) x);
}

float FrequencyParameter::valueToNormalised (double value) const
{
    return (float) ((std::log (juce::jlimit (minimum, maximum, value)) - logMinimum) / (logMaximum - logMinimum));
}

juce::String FrequencyParameter::valueToTextWithUnit (double value) const
{
    juce::String ignored;
    // Only whether an end text applies matters here: such a text carries no unit, and
    // formatFrequency fetches it again.
    if (unit.isEmpty() || endText (value, ignored))
        return formatFrequency (true, value);
    return formatFrequency (true, value) + (value <= kilohertzThreshold ? " Hz" : " kHz");
}

juce::String FrequencyParameter::formatFrequency (bool scaled, double value) const
{
    juce::String text;
    if (endText (value, text))
        return text;
    if (value <= kilohertzThreshold)
        return juce::String (roundToInt (value));

    const double kilohertz = roundValueTo (1, value / 1000.0);
    if (scaled)
        return TextNumber::formatFixed (kilohertz, 1);
    return juce::String (roundToInt (kilohertz * 1000.0));
}

bool FrequencyParameter::parse (const juce::String& text, bool bareKilo, double& out) const
{
    out = getValue();
    double n = 0.0;
    if (! TextNumber::readLeading (text.replaceCharacter (',', '.'), n))
        return matchEndText (text, false, out);

    const double kilohertz = n * 1000.0;
    // With a range of 20 to 20000, a bare "5" is read as 5000, while "50" is already in range and
    // stays 50.
    const bool fitsAsKilohertz = n < minimum && minimum <= kilohertz && kilohertz <= maximum;
    const bool readAsKilohertz = text.containsAnyOf ("kK") || (bareKilo && fitsAsKilohertz);
    // A huge finite number can overflow when multiplied by 1000.
    if (readAsKilohertz && ! std::isfinite (kilohertz))
        return false;
    out = readAsKilohertz ? kilohertz : n;
    return true;
}
