#pragma once

#include "framework/core/ParamList.h"
#include "framework/core/SettingsStore.h"

// Gives the parameter at index its snap values: the user's pattern stored
// under the parameter's name in the "snap" section of the product settings file
// when there is one, else defaultPattern.
void applyDefaultSnap (SettingsFileLocation& location, ParamList& params, int index, const juce::String& defaultPattern,
                       SettingsStore& store = SettingsStore::shared());
