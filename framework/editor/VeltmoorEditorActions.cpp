#include "framework/core/LocalDataFile.h"
#include "framework/core/VeltmoorAudioProcessor.h"
#include "framework/editor/SettingsPanelControls.h"
#include "framework/editor/VeltmoorEditor.h"
#include "framework/overlays/DeleteUserPresetOverlay.h"
#include "framework/overlays/OverlayMessages.h"
#include "framework/overlays/PresetDecisions.h"
#include "platform/DesktopServices.h"

namespace
{
// A global setting takes a new plain value, with every change bit, as if set by the user.
void setGlobal (GlobalParamList& settings, int index, double value)
{
    auto& setting = settings.getParameter (index);
    setting.setNormalisedValue (true, Parameter::allChanges, setting.valueToNormalised (value));
}
} // namespace

void VeltmoorEditor::actionListenerCallback (const juce::String& message)
{
    using namespace OverlayMessages;

    if (applySettingsMessage (message))
        return;

    if (message == checkForUpdateNow)
        startUpdateCheck();
    else if (message == downloadUpdate)
        openProductPage();
    else if (message != renameInstance)
        applyPresetDecision (message);
}

// The settings panel's messages carry no value: it is read from the panel shown in the
// dialog, and a message from any other panel does nothing.
bool VeltmoorEditor::applySettingsMessage (const juce::String& message)
{
    using namespace OverlayMessages;

    if (! message.startsWith ("changeSettings_"))
        return false;

    auto* panel = dynamic_cast<SettingsPanelControls*> (getDialogOverlay());

    if (panel == nullptr)
        return true;

    auto& global = processor.globalSettings;

    if (message == changeSettingsScale)
    {
        setUIScale (panel->isScale125On() ? 1.25f : panel->isScale150On() ? 1.5f : 1.0f);
    }
    else if (message == changeSettingsFramerate)
    {
        setFrameRate ((int) panel->getFrameRateValue());
    }
    else if (message == changeSettingsSliderMode)
    {
        setGlobal (global, GlobalParamList::sliderMode, panel->isFirstSliderModeOn() ? 1 : 0);
        global.save();
    }
    else if (message == changeSettingsMouseSensitivity)
    {
        setGlobal (global, GlobalParamList::mouseSensitivity, (int) panel->getMouseSensitivityValue());
        global.save();
    }
    else if (message == changeSettingsCheckForUpdate)
    {
        const double on = panel->isCheckForUpdateOn() ? 1 : 0;
        setGlobal (global, GlobalParamList::checkForUpdate, on);
        setGlobal (global, GlobalParamList::showUpdateNotifications, on);
        global.save();
    }
    else if (message == changeSettingsSliderIncrementMode)
    {
        writeSetting ("sliderIncrement", "mode", panel->isFirstIncrementModeOn() ? "0" : "1");
        sliderSettingsPending = true;
    }
    else if (message == changeSettingsUseHighestQualityRendering)
    {
        const bool on = panel->isHighestQualityRenderingOn();
        processor.alwaysHighestQuality = on;
        writeSetting ("rendering", "always_highest_quality", on ? "yes" : "no");
    }

    return true;
}

// Deleting always lets the processor and the host catch up, also when a factory preset
// was current and nothing was deleted; storing the default state tells nobody, its
// values reach the processor with the next flush.
void VeltmoorEditor::applyPresetDecision (const juce::String& message)
{
    using namespace OverlayMessages;
    const auto outcome = PresetDecisions::perform (message, getDialogOverlay(), *paramController);
    if (outcome == PresetDecisions::Outcome::notWritten)
    {
        // The dialog shows again what the user entered, to try again or to cancel.
        tellPresetsFileNotWritten (message == addUserPreset || message == overwriteUserPreset
                                   || message == overwriteDefaultPreset);
        dialogHost.showAgain (uiScale);
    }
    const bool changed = outcome == PresetDecisions::Outcome::changed;
    const bool deleting = message == deleteUserPreset && dynamic_cast<DeleteUserPresetOverlay*> (getDialogOverlay()) != nullptr;

    if ((! changed && ! deleting) || message == overwriteDefaultPreset)
        return;

    processor.flushParameterChanges();
    processor.notifyParametersChanged();
}

// Nothing of a preset operation was kept: the user is told, as a settings file left
// unwritten is told.
void VeltmoorEditor::tellPresetsFileNotWritten (bool saving)
{
    const juce::String file (getLocalDataFile (paramController->getManager().product, paramController->settingsFile.settingsFileName));
    desktop->showNotice (saving ? "Preset not saved" : "Presets not changed",
                         "The presets file \"" + file + "\" could not be written: the disk may be full, or its folder "
                         "may not be writable for you. Nothing has been changed.");
}

void VeltmoorEditor::openProductPage()
{
    // xdg-open with an argument list: JUCE's browser launch goes through a shell line.
    platform::DesktopServices::system().openUrl (GRAVORA_PRODUCT_PAGE_URL);
}
