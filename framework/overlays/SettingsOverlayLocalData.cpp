#include "framework/overlays/SettingsOverlay.h"

// The local data package is not part of this build yet: each operation says so and
// changes nothing.

void SettingsOverlay::exportLocalDataPackage()
{
    reportLocalDataUnavailable ("Export Zip");
}

void SettingsOverlay::importLocalDataPackage()
{
    reportLocalDataUnavailable ("Import Zip");
}

void SettingsOverlay::deleteLocalData()
{
    reportLocalDataUnavailable ("Delete local data");
}

void SettingsOverlay::showLocalDataFolder()
{
    reportLocalDataUnavailable ("View the local data directory");
}

void SettingsOverlay::reportLocalDataUnavailable (const juce::String& operation)
{
    desktop.showNotice ("VMR Gravora REF", operation + ": this operation is not available in this version.");
}
