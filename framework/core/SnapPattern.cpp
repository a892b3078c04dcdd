/*
 * Expands a snap pattern into plain values, choosing the range or list form by a leading colon.
 * Ranges are stepped by forEachStep(), either over plain values or over normalised positions that
 * are converted back one by one; lists are parsed field by field and completed with the
 * parameter's limits.
 */
#include "framework/core/SnapPattern.h"

#include "framework/core/Parameter.h"
#include "framework/core/TextNumber.h"

namespace
{
double readBound (const Parameter& parameter, const juce::String& field, double fallback)
{
    double value = fallback;
    if (field.isEmpty() || ! parameter.textToValue (field, value))
        return fallback;
    return value;
}

// The leading number of a step field; 0 when there is none.
double readStep (const juce::String& field)
{
    double step = 0.0;
    TextNumber::readLeading (field, step);
    return step;
}
} // namespace

juce::Array<double> SnapPattern::buildValues (const Parameter& parameter, const juce::String& pattern)
{
    if (pattern.startsWithChar (':'))
        return buildRange (parameter, pattern.substring (1));
    return buildList (parameter, pattern);
}

juce::Array<double> SnapPattern::buildRange (const Parameter& parameter, const juce::String& pattern)
{
    juce::StringArray fields;
    // JUCE returns an empty string for an index past the end, so ":" alone gives the display range
    // with step 1.
    fields.addTokens (pattern, ":", "\"");
    const double low = readBound (parameter, fields[0], parameter.getDisplayMinimum());
    const double high = readBound (parameter, fields[1], parameter.getDisplayMaximum());
    const juce::String stepField = fields[2];

    juce::Array<double> values;
    const auto appendNormalised = [&] (double x) { values.add (parameter.normalisedToValue ((float) x)); };
    const double a = parameter.valueToNormalised (low), b = parameter.valueToNormalised (high);

    if (stepField.endsWithChar ('S'))
    {
        int count = TextNumber::readLeadingInt (stepField);
        // "0:10:4S" cuts the normalised span into 4 intervals, giving 5 points; no usable count
        // means 10 intervals.
        count = count > 0 ? std::min (count, maxPoints - 1) : 10;
        forEachStep (a, b, (b - a) / count, appendNormalised);
        return values;
    }

    double step = readStep (stepField);
    // Written as a negation so that NaN also becomes 1.
    if (! (step > 0.0))
        step = 1.0;

    if (stepField.endsWithChar ('L') || parameter.isLinearSnapping())
        forEachStep (low, high, step, [&] (double v) { values.add (v); });
    else
        forEachStep (a, b, (double) parameter.valueToNormalised (low + step) - a, appendNormalised);
    return values;
}

juce::Array<double> SnapPattern::buildList (const Parameter& parameter, const juce::String& pattern)
{
    juce::StringArray fields;
    fields.addTokens (pattern, ",", "\"");

    juce::Array<double> values;
    // Stops one short of maxPoints to leave room for the maximum added below.
    for (int i = 0; i < fields.size() && values.size() < maxPoints - 1; ++i)
    {
        double value = 0.0;
        if (! parameter.textToValue (fields[i], value))
            continue;
        if (i == 0 && value != parameter.getMinimum())
            values.add (parameter.getMinimum());
        values.add (value);
    }

    const double last = values.isEmpty() ? 0.0 : values.getLast();
    // With limits 0 and 5, the list "1,2" becomes 0, 1, 2, 5.
    if (last != parameter.getMaximum())
        values.add (parameter.getMaximum());
    return values;
}
