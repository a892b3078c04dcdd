#pragma once

#include "framework/core/ParamController.h"
#include "product/processor/MarkerSet.h"

// The live state's side strings, read and written through the parameter controller.

// The markers of the current state's "markers" text.
MarkerSet readMarkersFromState (ParamController& controller);

// Stores the markers as the "markers" text with an undo entry; an unchanged text
// stores nothing and records nothing.
void writeMarkersToState (const MarkerSet& markers, ParamController& controller);

// A copy of the current state's string states, taken under the parameter lock.
StringStateMap copyStringStates (ParamController& controller);

// The two-element array [first, second] of the processor's left/right data values.
juce::var makeValuePair (const juce::var& first, const juce::var& second);
