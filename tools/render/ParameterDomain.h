#pragma once

#include <optional>

#include <juce_audio_processors/juce_audio_processors.h>

// The values a hosted parameter takes, as its texts show them: a stepped parameter's
// value texts, or a continuous one's range with its unit. It reads a value typed on
// the command line and refuses one the parameter does not have, because a plug-in
// answers text it cannot read with some value of its own and nobody would notice.
class ParameterDomain
{
public:
    // What a typed value comes to: the index of a value text, or a number in range for
    // the plug-in to convert (with the unit removed).
    struct Value
    {
        int step = -1;
        juce::String number;
    };

    // Stepped parameters list their value texts; all others show a range from their
    // texts at both ends.
    static ParameterDomain of (const juce::AudioProcessorParameter& parameter);

    static ParameterDomain stepped (const juce::String& name, const juce::StringArray& valueTexts);

    // The ends as the parameter shows them; ends that are no numbers leave the range open.
    static ParameterDomain ranged (const juce::String& name, const juce::String& endText, const juce::String& otherEndText,
                                   const juce::String& unit);

    // "one of A | B | C", "a number from -24.0 to 0.0 dB", or "a number".
    juce::String describe() const;

    // A value text (in any case) or a number in range, optionally followed by the unit;
    // otherwise nothing, with an error naming the parameter and what it takes.
    std::optional<Value> read (const juce::String& text, juce::String& error) const;

    // The normalised position of a value text.
    float positionOfStep (int step) const;

private:
    juce::String name;
    juce::StringArray valueTexts;
    juce::String lowText, highText, unit;
    std::optional<double> low, high;

    juce::String withoutUnit (const juce::String& text) const;
    std::optional<double> readNumber (const juce::String& text) const;
};
