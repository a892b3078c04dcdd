#pragma once

#include "framework/core/ParamController.h"

// When a name may become a preset's name: the dialogs enable their buttons by these
// rules, and the preset decisions check them again before anything reaches the presets
// file, whatever path the name came by.
namespace PresetNameRules
{
// Not empty, trimmed, at most 32 characters, only characters of the preset-name alphabet.
bool isWellFormed (const juce::String& name);

// The current slot's name, read under the parameter lock.
juce::String currentPresetName (ParamController& controller);

// A new preset may take the trimmed text when it is well formed and no preset has it
// in any letter case.
bool canCreate (ParamController& controller, const juce::String& text);

// The current preset may take the trimmed text when it is well formed and either no
// preset has it in any letter case or it is the current preset's own name exactly.
bool canOverwrite (ParamController& controller, const juce::String& text);
} // namespace PresetNameRules
