/*
 * Forwards the overlay's local-data actions to localDataCommands, passing the overlay itself to
 * each except the one that shows the folder.
 */
#include "framework/overlays/SettingsOverlay.h"

void SettingsOverlay::exportLocalDataPackage() { localDataCommands.exportLocalDataPackage (*this); }

void SettingsOverlay::importLocalDataPackage() { localDataCommands.importLocalDataPackage (*this); }

void SettingsOverlay::deleteLocalData() { localDataCommands.deleteLocalData (*this); }

void SettingsOverlay::showLocalDataFolder() { localDataCommands.showLocalDataFolder(); }
