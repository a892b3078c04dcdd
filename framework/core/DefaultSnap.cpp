/*
 * Looks up the snap pattern with both store locks held, then applies it under the preset-file lock
 * alone.
 */
#include "framework/core/DefaultSnap.h"

void applyDefaultSnap (SettingsFileLocation& location, ParamList& params, int index, const juce::String& defaultPattern,
                       SettingsStore& store)
{
    auto& parameter = params.getParameter (index);
    // Starts as the default, which stays in force when the lookup finds no stored pattern.
    auto pattern = defaultPattern;
    {
        // The store's lock order; the preset-file lock is held to the end.
        const juce::ScopedLock settingsLock (store.getSettingsLock());
        store.getPresetFileLock().enter();
        store.reloadGlobalSettings (location);
        store.getGlobalSetting (location, "snap", parameter.getName(), {}, pattern);
    }
    parameter.setSnapPoints (pattern);
    store.getPresetFileLock().exit();
}
