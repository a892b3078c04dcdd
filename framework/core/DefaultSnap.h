#pragma once

#include "framework/core/ParamList.h"
#include "framework/core/SettingsStore.h"

// Gives the parameter at index its snap values: the user's specification stored
// under the parameter's name in the "snap" section of the product settings file
// when there is one, else defaultSpec.
void applyDefaultSnap (SettingsFileLocation& location, ParamList& params, int index, const juce::String& defaultSpec,
                       SettingsStore& store = SettingsStore::shared());
