#pragma once

#include <juce_core/juce_core.h>

// What the editor's action hub reads from the settings panel when it sends one of its
// "changeSettings_" messages, and the one thing the editor tells it back. The settings
// panel (a WindowOverlay shown in the editor's dialog) implements it; the hub finds it
// by a cast of the dialog's overlay, so a message from any other panel does nothing.
class SettingsPanelControls
{
public:
    virtual ~SettingsPanelControls() = default;

    // The 125 % and 150 % scale toggles.
    virtual bool isScale125On() const = 0;
    virtual bool isScale150On() const = 0;
    // The first slider-mode toggle (linear dragging) and the first increment toggle
    // (continuous values).
    virtual bool isFirstSliderModeOn() const = 0;
    virtual bool isFirstIncrementModeOn() const = 0;
    virtual double getMouseSensitivityValue() const = 0;
    virtual double getFrameRateValue() const = 0;
    virtual bool isCheckForUpdateOn() const = 0;
    virtual bool isHighestQualityRenderingOn() const = 0;

    // The update status line: errorText after "Can't check update, ", or, when empty,
    // the state of the last check.
    virtual void refreshUpdateStatusText (const juce::String& errorText) = 0;
};
