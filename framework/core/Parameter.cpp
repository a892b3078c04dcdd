/*
 * Keeps one value in two forms, plain in its own units and normalised from 0 to 1, and converts
 * between them and text. The setters ignore non-finite input, work out the other form, skip a call
 * that changes nothing unless forced, and hand both forms to storeValue, which raises change bits
 * for others to collect through consumeChangeBits. Reads clamp to the display range, so the stored
 * value may lie outside what is shown. Changing the range does not touch the value, so reconfigure
 * follows it with a refresh or a new store.
 */
#include "framework/core/Parameter.h"

#include <cmath>

#include "framework/core/SnapPattern.h"
#include "framework/core/TextNumber.h"

namespace
{
double roundToDecimals (std::uint32_t flags, int numDecimals, double value)
{
    if ((flags & Parameter::noRounding) != 0)
        return value;
    // Halves round upwards, also below zero: with one decimal 1.25 gives 1.3 and -1.25 gives -1.2.
    const double scale = std::pow (10.0, numDecimals);
    return std::floor (value * scale + 0.5) / scale;
}
} // namespace

// Needs a positive span, which the callers here check first; a negative one would never leave the
// second scaling loop. Span 100 with 0 decimals and limit 90: 100 steps are halved to 50, each 2
// wide, so the result is 2.
double Parameter::niceInterval (double span, int numDecimals, double limit)
{
    double a = std::pow (10.0, numDecimals) * span;
    while (a > limit)
        a *= 0.5;

    // Splits the interval width into e, from 1 to below 10, and a power of ten p, so that only e
    // needs matching against the round steps.
    double e = std::abs (span) / a;
    int p = 0;
    while (e >= 10.0)
    {
        e /= 10.0;
        ++p;
    }
    while (e < 1.0)
    {
        e *= 10.0;
        --p;
    }

    double step = 1.0, distance = std::abs (e - 1.0);
    for (const double candidate : { 2.0, 5.0, 10.0 })
    {
        // The strict comparison keeps the smaller step on a tie: 3.5 lies 1.5 from both 2 and 5
        // and becomes 2.
        if (std::abs (e - candidate) < distance)
        {
            step = candidate;
            distance = std::abs (e - candidate);
        }
    }
    return step * std::pow (10.0, p);
}

Parameter::Parameter (const juce::String& nameAndShortName, const juce::String& labelText, const juce::String& unitText,
                      int numDecimals, const juce::String& valueTextList, double newMinimum, double newMaximum,
                      double newDefault, std::uint32_t newFlags)
    : name (nameAndShortName.upToFirstOccurrenceOf ("|", false, false)),
      shortName (nameAndShortName.fromFirstOccurrenceOf ("|", false, false)),
      label (labelText.isEmpty() ? nameAndShortName : labelText),
      unit (unitText)
{
    Parameter::setRange (newMinimum, newMaximum);
    centre = (newMinimum + newMaximum) / 2.0;
    plainValue = defaultValue = initialDefault = newDefault;
    decimals = numDecimals;
    flags = newFlags;
    // Only the live value is clamped; both defaults keep newDefault as it was given.
    plainValue = juce::jlimit (minimum, maximum, plainValue.load());

    if (valueTextList.isNotEmpty())
    {
        // One text names the minimum, two name minimum and maximum, three name minimum, centre and
        // maximum. Longer lists set no end or centre text here.
        valueTexts.addTokens (valueTextList, "|", "\"");
        if (valueTexts.size() <= 3)
            minimumText = valueTexts[0];
        if (valueTexts.size() == 2)
            maximumText = valueTexts[1];
        if (valueTexts.size() == 3)
        {
            centreText = valueTexts[1];
            maximumText = valueTexts[2];
        }
    }

    // Has to come last, since the mapping reads the range and the inverted flag set above.
    normalisedValue = Parameter::valueToNormalised (Parameter::getValue());
}

float Parameter::getNormalisedValue() const
{
    float low = valueToNormalised (displayMinimum), high = valueToNormalised (displayMaximum);
    // An inverted parameter maps the display minimum to the higher position, and jlimit needs its
    // bounds in order.
    if (low > high)
        std::swap (low, high);
    return juce::jlimit (low, high, normalisedValue.load());
}

void Parameter::setNormalisedValue (bool force, std::uint32_t bits, float x)
{
    if (! std::isfinite (x))
        return;

    const double v = normalisedToValue (x);
    if (! force)
    {
        if (x == normalisedValue && v == plainValue)
            return;
        // A stepped parameter whose step did not change takes the new position silently.
        if (getNumSteps() != 0 && getIntValue() == roundToInt (v))
            bits = 0;
    }
    storeValue (v, x, bits);
}

float Parameter::getTickInterval (bool overDisplayRange) const
{
    const double fullSpan = maximum - minimum;
    const double span = overDisplayRange ? displayMaximum - displayMinimum : fullSpan;
    if (! (span > 0.0))
        return 0.0f;

    // The interval as a fraction of the span, rescaled below to the full range. Range 0 to 100
    // shown from 0 to 50 with 0 decimals: interval 1, 1 / 50 * 50 / 100 = 0.01.
    double r = niceInterval (span, decimals, 90.0) / span;
    if (overDisplayRange)
        r *= (displayMaximum - displayMinimum) / fullSpan;
    return (float) r;
}

double Parameter::roundValue (double value) const
{
    return roundToDecimals (flags, decimals, value);
}

double Parameter::roundValueTo (int numDecimals, double value) const
{
    return roundToDecimals (flags, numDecimals, value);
}

void Parameter::reconfigure (int numDecimals, bool keepValue, double newMinimum, double newMaximum, double newDefault)
{
    // Compares with initialDefault, because setDefaultValue may have moved defaultValue since; an
    // unchanged setup leaves that newer default alone.
    if (newMinimum == minimum && newMaximum == maximum && numDecimals == decimals && newDefault == initialDefault)
        return;

    if (keepValue)
    {
        setRange (newMinimum, newMaximum);
        decimals = numDecimals;
        refreshNormalisedValue();
        setChangeBits (allChanges);
    }
    else
    {
        // Read before setRange, which resets the display range this read clamps to. A value of 5
        // in 0 to 10 becomes 50 in 0 to 100 here, whereas keepValue leaves it at 5 and moves the
        // position to 0.05.
        const float knobPosition = getNormalisedValue();
        setRange (newMinimum, newMaximum);
        decimals = numDecimals;
        setNormalisedValue (true, allChanges, knobPosition);
    }
    defaultValue = initialDefault = newDefault;
}

void Parameter::setDisplayRange (int numDecimals, double low, double high, double newInitialDefault)
{
    const double oldValue = getValue();
    const float oldNormalised = getNormalisedValue();
    // The display range can only narrow the real one. The stored value stays as it is and reads
    // are clamped, so widening the display range later brings the old value back.
    displayMinimum = std::max (minimum, low);
    displayMaximum = std::min (maximum, high);
    initialDefault = newInitialDefault;
    decimals = numDecimals;
    if (getValue() != oldValue || getNormalisedValue() != oldNormalised)
        setChangeBits (allChanges);
}

void Parameter::setRange (double newMinimum, double newMaximum)
{
    minimum = displayMinimum = newMinimum;
    maximum = displayMaximum = newMaximum;
}

void Parameter::setValue (bool force, double value)
{
    if (! std::isfinite (value))
        return;

    // Comparing n as well lets a repeated value through when the range has changed and the stored
    // position no longer fits it.
    const float n = valueToNormalised (value);
    if (! force && value == plainValue && n == normalisedValue)
        return;
    storeValue (value, n, allChanges);
}

void Parameter::setDefaultValue (double value)
{
    if (std::isfinite (value) && value != defaultValue)
    {
        defaultValue = value;
        // This bit lies outside allChanges, so a new default is not reported as a change of value.
        setChangeBits (defaultChange);
    }
}

bool Parameter::setValueFromText (const juce::String& text)
{
    // The plain value is set directly: through the float normalised value a large
    // integer (an installation id) would not read back as it was written.
    double value = 0.0;
    if (! textToValue (text, value))
        return false;
    // textToValue does not limit numbers to the range, so they are clamped here; forcing raises
    // the change bits even for an equal value.
    setValue (true, juce::jlimit (minimum, maximum, value));
    return true;
}

double Parameter::normalisedToValue (float x) const
{
    double a = x;
    if ((flags & inverted) != 0)
        a = 1.0 - a;
    // Both ends return the exact limits, free of arithmetic error, which the end texts and
    // isAtMaximum rely on. The negated test also sends NaN to the minimum.
    if (! (a > 0.0))
        return minimum;
    if (a >= 1.0)
        return maximum;
    return minimum + a * (maximum - minimum);
}

float Parameter::valueToNormalised (double value) const
{
    double n = (juce::jlimit (minimum, maximum, value) - minimum) / (maximum - minimum);
    if ((flags & inverted) != 0)
        n = 1.0 - n;
    return (float) n;
}

juce::String Parameter::valueToText (double value) const
{
    juce::String text;
    if (endText (value, text))
        return text;
    if (value == centre && centreText.isNotEmpty())
        return centreText;
    if (decimals != 0)
        return TextNumber::formatFixed (roundValue (value), decimals);
    return juce::String (roundToInt (value));
}

juce::String Parameter::valueToTextWithUnit (double value) const
{
    juce::String ignored;
    if (unit.isEmpty() || endText (value, ignored))
        return valueToText (value);
    return valueToText (value) + " " + unit;
}

bool Parameter::textToValue (const juce::String& text, double& out) const
{
    // Text that is not understood leaves the current value in out, along with a false result. A
    // number is tried before the end texts, and a decimal comma counts as a point.
    out = getValue();
    double number = 0.0;
    if (TextNumber::readLeading (text.replaceCharacter (',', '.'), number))
    {
        out = number;
        return true;
    }
    return matchEndText (text, true, out);
}

bool Parameter::textToNormalised (const juce::String& text, float& out) const
{
    double value = 0.0;
    const bool understood = textToValue (text, value);
    out = valueToNormalised (value);
    return understood;
}

bool Parameter::textWithUnitToNormalised (const juce::String& text, float& out) const
{
    double value = 0.0;
    const bool understood = textWithUnitToValue (text, value);
    out = valueToNormalised (value);
    return understood;
}

bool Parameter::consumeChangeBits (std::uint32_t mask)
{
    // Clears the masked bits and fetches the old word in one atomic step, so a bit raised
    // meanwhile by another thread is kept for the next call.
    return (changeBits.fetch_and (~mask) & mask) != 0;
}

void Parameter::setSnapPoints (const juce::String& pattern)
{
    snapValues = SnapPattern::buildValues (*this, pattern);
}

juce::String Parameter::getSnapPointsText() const
{
    juce::StringArray texts;
    for (const double value : snapValues)
        texts.add (valueToText (value));
    return texts.joinIntoString (",");
}

void Parameter::makeDefaultSnapPoints()
{
    const double span = maximum - minimum;
    juce::StringArray texts;
    if (span > 0.0)
    {
        // Range 0 to 100 with 0 decimals: 100 is halved to 12.5, width 8 is nearest to 10, so d is
        // 0.1 and the points lie 10 apart.
        const double d = niceInterval (span, decimals, 15.0) / span;
        SnapPattern::forEachStep (0.0, 1.0, d, [&] (double x) { texts.add (normalisedToText ((float) x)); });
    }
    setSnapPoints (texts.joinIntoString (","));
}

bool Parameter::endText (double x, juce::String& out) const
{
    // Values beyond an end take its text too; out stays untouched when neither end applies.
    if (x <= minimum && minimumText.isNotEmpty())
        out = minimumText;
    else if (x >= maximum && maximumText.isNotEmpty())
        out = maximumText;
    else
        return false;
    return true;
}

bool Parameter::matchEndText (const juce::String& text, bool withCentre, double& out) const
{
    const std::pair<const juce::String*, double> candidates[] = {
        { &minimumText, minimum }, { &maximumText, maximum }, { withCentre ? &centreText : nullptr, centre }
    };
    // The first match wins, so a text shared by both ends means the minimum.
    for (const auto& [candidate, value] : candidates)
    {
        if (candidate != nullptr && candidate->isNotEmpty() && text.equalsIgnoreCase (*candidate))
        {
            out = value;
            return true;
        }
    }
    return false;
}

void Parameter::storeValue (double value, float normalised, std::uint32_t bits)
{
    plainValue = value;
    normalisedValue = normalised;
    // Raised after both stores, so a thread that sees the bits finds the new value already in
    // place.
    setChangeBits (bits);
}
