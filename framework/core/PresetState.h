#pragma once

#include <vector>

#include "framework/core/HistoryEntry.h"

// One preset or state: the plain value, mask bit and default of every parameter,
// a name and string states. A partial state sets only its masked parameters and
// merges its string states instead of replacing them.
struct PresetState
{
    explicit PresetState (int count);
    PresetState (const PresetState&) = default;
    // Copies everything except the partial flag, which belongs to the slot.
    PresetState& operator= (const PresetState& other);

    int count() const { return (int) values.size(); }
    // Indices beyond the state's size read as 0.
    double valueAt (int index) const;
    double defaultAt (int index) const;

    StringStateMap stringStates;
    juce::String name;
    std::vector<double> values;
    std::vector<bool> mask;
    std::vector<double> defaults;
    bool modified = false; // a capture or a read changed a value, or the name changed
    bool stored = false;   // holds a preset from the factory bank or the presets file
    bool partial = false;
};
