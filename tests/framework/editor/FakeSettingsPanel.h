/*
 * Stands in for the real settings panel: each getter returns a public field that a test writes
 * directly, so no control has to be built or clicked, and errors pushed into it are kept for the
 * test to read.
 */
#pragma once

#include "framework/editor/SettingsPanelControls.h"
#include "framework/overlays/WindowOverlay.h"

// The settings panel as the hub sees it: controls whose states a test sets.
class FakeSettingsPanel : public WindowOverlay, public SettingsPanelControls
{
public:
    FakeSettingsPanel() : WindowOverlay ("SETTINGS") { setSize (200, 100); }

    bool isScale125On() const override { return scale125; }
    bool isScale150On() const override { return scale150; }
    bool isFirstSliderModeOn() const override { return firstSliderMode; }
    bool isFirstIncrementModeOn() const override { return firstIncrement; }
    double getMouseSensitivityValue() const override { return sensitivity; }
    double getFrameRateValue() const override { return frameRate; }
    bool isCheckForUpdateOn() const override { return checkForUpdate; }
    bool isHighestQualityRenderingOn() const override { return highestQuality; }
    void refreshUpdateStatusText (const juce::String& error) override { statusErrors.add (error); }

    bool scale125 = false, scale150 = false, firstSliderMode = false, firstIncrement = true, checkForUpdate = false,
         highestQuality = false;
    double sensitivity = 100.0, frameRate = 25.0;
    // Grows by one entry for each refreshUpdateStatusText call, empty strings included, so a test
    // can check both how often it was called and with what.
    juce::StringArray statusErrors;
};
