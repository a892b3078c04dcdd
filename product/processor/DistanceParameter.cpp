/*
 * Puts a mil view over a length that stays in micrometres. Tick spacing and rounding convert to
 * display units, work there and convert back, or leave the work to Parameter while imperial is
 * off. Switching units keeps the stored value, but the rounding step changes with it.
 */
#include "product/processor/DistanceParameter.h"

#include <cmath>

DistanceParameter::DistanceParameter (const juce::String& nameText, const juce::String& hostName, double highest,
                                      double initialValue)
    : Parameter (nameText, hostName, getUnitText (Micrometres, false), 1, {}, 0.0, highest, initialValue, 0),
      BaseDistanceParameter (Micrometres)
{
    typeName = "DistanceParameter";
}

float DistanceParameter::getTickInterval (bool overDisplayRange) const
{
    if (! imperial)
        return Parameter::getTickInterval (overDisplayRange);

    const auto displaySpan = [this] (double low, double high)
    { return toDisplayUnits (kind, high) - toDisplayUnits (kind, low); };

    const double fullSpan = displaySpan (minimum, maximum);
    const double span = overDisplayRange ? displaySpan (displayMinimum, displayMaximum) : fullSpan;
    // Written as a negation so that NaN also ends here, before the division by span.
    if (! (span > 0.0))
        return 0.0f;

    // The step becomes a fraction of the span shown, then of the full range: a step of 1 mil with
    // 2 of 10 mils on show gives 0.5 * 0.2 = 0.1.
    double r = niceInterval (span, shownDecimals(), 90.0) / span;
    if (overDisplayRange)
        r *= span / fullSpan;
    return (float) r;
}

double DistanceParameter::roundValue (double value) const
{
    if (! imperial)
        return Parameter::roundValue (value);

    const double scale = std::pow (10.0, shownDecimals());
    // Rounds in mils, so the result is rarely a round metric number: with two decimals 50 becomes
    // 1.9685, then 1.97 mil, which is 50.038 micrometres.
    return fromDisplayUnits (kind, std::floor (toDisplayUnits (kind, value) * scale + 0.5) / scale);
}

juce::String DistanceParameter::normalisedToTextWithUnit (float x) const
{
    return formatDistance (kind, decimals, imperial, true, normalisedToValue (x));
}

juce::String DistanceParameter::valueToText (double value) const
{
    if (! imperial)
        return Parameter::valueToText (value);
    return formatDistance (kind, decimals, true, false, value) + juce::String::charToString (imperialMark);
}

bool DistanceParameter::textToValue (const juce::String& text, double& out) const
{
    // The mark decides, not the current mode: "2i" reads as 50.8 micrometres even while metric is
    // on show.
    if (! text.endsWithChar (imperialMark))
        return Parameter::textToValue (text, out);

    double displayValue = 0.0;
    if (! Parameter::textToValue (text.dropLastCharacters (1), displayValue))
        return false;
    out = fromDisplayUnits (kind, displayValue);
    return true;
}

bool DistanceParameter::textWithUnitToNormalised (const juce::String& text, float& out) const
{
    double value = 0.0;
    const bool understood = textWithUnitToValue (text, value);
    // A number typed without the mark is in the units on show.
    if (imperial && ! text.endsWithChar (imperialMark))
        value = fromDisplayUnits (kind, value);
    // Written even when the text was not understood, so callers must go by the result.
    out = valueToNormalised (value);
    return understood;
}

void DistanceParameter::setImperial (bool shouldBeImperial)
{
    if (shouldBeImperial == imperial)
        return;

    const double before = getProcessingValue();
    imperial = shouldBeImperial;
    const double after = getProcessingValue();
    // The negated comparison also counts NaN as a change.
    if (! (after == before))
        setChangeBits (allChanges);
}
