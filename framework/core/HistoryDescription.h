#pragma once

#include "framework/core/HistoryEntry.h"

class ParamController;

// The English tooltip text of the undo or redo button for entry, naming the
// parameters and presets it restores. Empty for an empty entry.
juce::String describeHistoryEntry (ParamController& controller, const HistoryEntry& entry);
