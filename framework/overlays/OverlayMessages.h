#pragma once

// The action messages the overlays send to the editor: the sending overlay's id in
// lower camel case, an underscore and what the user chose. A message carries no value;
// the receiver reads what it needs from the overlay that sent it, which is still alive
// when the message arrives, or from the settings store.
namespace OverlayMessages
{
// Preferences changed in the settings panel.
inline constexpr const char* changeSettingsScale = "changeSettings_scale";
inline constexpr const char* changeSettingsSliderMode = "changeSettings_sliderMode";
inline constexpr const char* changeSettingsSliderIncrementMode = "changeSettings_sliderIncrementMode";
inline constexpr const char* changeSettingsCheckForUpdate = "changeSettings_checkForUpdate";
inline constexpr const char* changeSettingsUseHighestQualityRendering = "changeSettings_useHighestQualityRendering";
inline constexpr const char* changeSettingsFramerate = "changeSettings_framerate";
inline constexpr const char* changeSettingsMouseSensitivity = "changeSettings_mouseSensitivity";
inline constexpr const char* checkForUpdateNow = "infoOverlay_checkForUpdate";

// The name dialogs send their prefix followed by addAction.
inline constexpr const char* addUserPresetPrefix = "addUserPresetOverlay_";
inline constexpr const char* overwriteUserPresetPrefix = "overwriteUserPresetOverlay_";
inline constexpr const char* addAction = "add";
inline constexpr const char* addUserPreset = "addUserPresetOverlay_add";
inline constexpr const char* overwriteUserPreset = "overwriteUserPresetOverlay_add";

inline constexpr const char* deleteUserPreset = "deleteUserPresetOverlay_delete";
inline constexpr const char* revertDefaultPreset = "revertDefaultPresetOverlay_revert";
inline constexpr const char* overwriteDefaultPreset = "overwriteDefaultPresetOverlay_overwrite";
// The rename dialog has already renamed the instance; the editor does nothing more.
inline constexpr const char* renameInstance = "editInstanceNamerOverlay_rename";
// The update banner's link: open the product page.
inline constexpr const char* downloadUpdate = "updateNotificationBanner_download";
} // namespace OverlayMessages
