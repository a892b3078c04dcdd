/*
 * Describes what a parameter accepts in one of two forms, and checks typed text against it. A
 * non-empty valueTexts marks the stepped form; otherwise the optional low and high hold a numeric
 * range. The factories fill these fields once, and describe and read branch on the same test, so
 * an error message lists just what read accepts.
 */
#include "ParameterDomain.h"

#include "NumberText.h"
#include "QuotedText.h"

namespace
{
// More steps than this read better as a range than as a list of texts.
constexpr int mostListedSteps = 64;
} // namespace

ParameterDomain ParameterDomain::of (const juce::AudioProcessorParameter& parameter)
{
    const auto parameterName = parameter.getName (1024);
    const int steps = parameter.getNumSteps();
    if (parameter.isDiscrete() && steps >= 2 && steps <= mostListedSteps)
    {
        juce::StringArray texts;
        // With 5 steps the positions asked are 0, 0.25, 0.5, 0.75 and 1. positionOfStep divides
        // the same way, so a step found by its text leads back to the position that gave the text.
        for (int step = 0; step < steps; ++step)
            texts.add (parameter.getText ((float) step / (float) (steps - 1), 1024));
        return stepped (parameterName, texts);
    }
    return ranged (parameterName, parameter.getText (0.0f, 1024), parameter.getText (1.0f, 1024), parameter.getLabel());
}

ParameterDomain ParameterDomain::stepped (const juce::String& name, const juce::StringArray& valueTexts)
{
    ParameterDomain domain;
    domain.name = name;
    domain.valueTexts = valueTexts;
    return domain;
}

ParameterDomain ParameterDomain::ranged (const juce::String& name, const juce::String& endText,
                                         const juce::String& otherEndText, const juce::String& unit)
{
    ParameterDomain domain;
    domain.name = name;
    domain.unit = unit.trim();
    // The unit must be set before this: readNumber strips it, and "-24.0 dB" is no decimal while
    // it is there. Both ends are stored or neither, so testing low alone is enough elsewhere.
    const auto end = domain.readNumber (endText), otherEnd = domain.readNumber (otherEndText);
    if (! end.has_value() || ! otherEnd.has_value())
        return domain;
    // An inverted parameter shows its high end at 0.
    const bool ascending = *end <= *otherEnd;
    // For "0.0 dB" at 0 and "-24.0 dB" at 1, low becomes -24 with lowText "-24.0", and high
    // becomes 0.
    domain.low = ascending ? end : otherEnd;
    domain.high = ascending ? otherEnd : end;
    domain.lowText = domain.withoutUnit (ascending ? endText : otherEndText);
    domain.highText = domain.withoutUnit (ascending ? otherEndText : endText);
    return domain;
}

juce::String ParameterDomain::describe() const
{
    if (! valueTexts.isEmpty())
        return "one of " + valueTexts.joinIntoString (" | ");
    const auto withUnit = unit.isEmpty() ? juce::String() : " " + unit;
    if (! low.has_value())
        return "a number" + (unit.isEmpty() ? juce::String() : " in " + unit);
    return "a number from " + lowText + " to " + highText + withUnit;
}

std::optional<ParameterDomain::Value> ParameterDomain::read (const juce::String& text, juce::String& error) const
{
    const auto typed = text.trim();
    if (! valueTexts.isEmpty())
    {
        // Where two steps show the same text, the first one is taken.
        for (int step = 0; step < valueTexts.size(); ++step)
            if (valueTexts[step].trim().equalsIgnoreCase (typed))
                return Value { step, {} };
    }
    else if (const auto number = readNumber (typed);
             number.has_value() && (! low.has_value() || (*number >= *low && *number <= *high)))
    {
        // Passes on the digits as typed, not the parsed double, since the plug-in does its own
        // conversion.
        return Value { -1, withoutUnit (typed) };
    }
    error = name + " cannot be " + QuotedText::of (text) + ": it takes " + describe();
    return std::nullopt;
}

float ParameterDomain::positionOfStep (int step) const
{
    // A single text would divide by zero, so it sits at 0; step 3 of 5 texts gives 0.75.
    return valueTexts.size() < 2 ? 0.0f : (float) step / (float) (valueTexts.size() - 1);
}

juce::String ParameterDomain::withoutUnit (const juce::String& text) const
{
    const auto trimmed = text.trim();
    return unit.isNotEmpty() && trimmed.endsWithIgnoreCase (unit) ? trimmed.dropLastCharacters (unit.length()).trim()
                                                                   : trimmed;
}

std::optional<double> ParameterDomain::readNumber (const juce::String& text) const
{
    return NumberText::decimal (withoutUnit (text));
}
