/*
 * Gives a state's three vectors one common length, which lets count(), the length of values, also
 * serve as the bound for defaults; assignment takes over the other state's length with its
 * contents.
 */
#include "framework/core/PresetState.h"

// A negative count makes an empty state; cast to size_t unclamped, it would ask for an enormous
// vector.
PresetState::PresetState (int count)
    : values ((size_t) juce::jmax (0, count), 0.0),
      mask ((size_t) juce::jmax (0, count), false),
      defaults ((size_t) juce::jmax (0, count), 0.0)
{
}

PresetState& PresetState::operator= (const PresetState& other)
{
    stringStates = other.stringStates;
    name = other.name;
    values = other.values;
    mask = other.mask;
    defaults = other.defaults;
    modified = other.modified;
    stored = other.stored;
    return *this;
}

double PresetState::valueAt (int index) const
{
    return juce::isPositiveAndBelow (index, count()) ? values[(size_t) index] : 0.0;
}

double PresetState::defaultAt (int index) const
{
    return juce::isPositiveAndBelow (index, count()) ? defaults[(size_t) index] : 0.0;
}
