/*
 * Checks trimmed dialog text against the name alphabet and the existing presets; currentPresetName
 * supplies the one existing name that overwriting may keep.
 */
#include "framework/overlays/PresetNameRules.h"

#include "framework/core/PresetName.h"

namespace PresetNameRules
{
bool isWellFormed (const juce::String& name)
{
    return name.isNotEmpty() && PresetName::clean (name) == name;
}

juce::String currentPresetName (ParamController& controller)
{
    const juce::ScopedLock lock (controller.getLock());
    return controller.getManager().currentState().name;
}

bool canCreate (ParamController& controller, const juce::String& text)
{
    const auto name = text.trim();
    return isWellFormed (name) && ! controller.presetNameExists (name);
}

bool canOverwrite (ParamController& controller, const juce::String& text)
{
    const auto name = text.trim();
    // With Warm current, "Warm" passes as its own name, while "warm" is refused: it exists in
    // another letter case and is not equal.
    return isWellFormed (name)
           && (! controller.presetNameExists (name) || name == currentPresetName (controller));
}
} // namespace PresetNameRules
