#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <juce_core/juce_core.h>

// Named texts kept beside the parameters, ordered by key (case-sensitive).
using StringStateMap = std::map<juce::String, juce::String>;

// One recorded user change: what is needed to restore the state before it.
// Which fields matter depends on the kind.
struct HistoryEntry
{
    enum class Kind
    {
        empty = 0,
        parameterValue = 1,  // parameterIndex, oldValue
        presetSelection = 2, // presetIndex
        presetValues = 3,    // text (preset name), values, stringStates
        abSwitch = 4,        // abSelector
        copyAToB = 5,        // abLinked, values, stringStates
        copyBToA = 6,        // abLinked, values, stringStates
        presetRename = 7,    // text (preset name)
        parameterValues = 8, // oldValues
        stringStates = 9     // stringStates
    };

    juce::String text;
    int parameterIndex = 0;
    float oldValue = 0.0f;            // normalised
    std::vector<double> values;       // plain values, one per parameter
    int presetIndex = 0;
    bool abSelector = false;          // false = A, true = B
    bool abLinked = false;
    std::map<int, float> oldValues;   // parameter index -> normalised value
    StringStateMap stringStates;
    Kind kind = Kind::empty;
    std::uint32_t time = 0;           // milliseconds of the history's clock
    int stringsOwner = 0;             // whose project strings were live when it was made
};
