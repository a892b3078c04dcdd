/*
 * Turns clicks and slider movements on the settings panel into actions. A click is matched by the
 * button's address: tabs switch the page, most settings controls send an action message, and what
 * is left goes to dispatchPageButton for links and local data. A message names only the kind of
 * change, so the controls must already hold the new state for the receiver to read back. The
 * slider callbacks share the drag state and meet in commitSlider, which runs once a change is
 * finished.
 */
#include "framework/overlays/SettingsOverlay.h"

#include "framework/overlays/MailtoLink.h"
#include "framework/overlays/MakerPages.h"
#include "framework/overlays/OverlayMessages.h"

void SettingsOverlay::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < numSections; ++i)
        if (button == &tabs[(size_t) i])
            return showSection (i);

    // A radio group tells of the button it turned off too: one click, one report.
    if (button->getRadioGroupId() != 0 && ! button->getToggleState())
        return;

    if (button == &linearButton || button == &velocityButton)
    {
        sendActionMessage (OverlayMessages::changeSettingsSliderMode);
        repaint();
    }
    else if (button == &mousePicture || button == &invertButtonsBox)
    {
        // The picture and the box are kept opposite: ticking the box unticks the picture, which
        // isFirstIncrementModeOn reads. The partner is set without notification, or its own click
        // callback would come back here and send a second message.
        auto& other = button == &mousePicture ? static_cast<juce::Button&> (invertButtonsBox) : mousePicture;
        other.setToggleState (! button->getToggleState(), juce::dontSendNotification);
        sendActionMessage (OverlayMessages::changeSettingsSliderIncrementMode);
        repaint();
    }
    else if (button == &highestQualityBox)
    {
        sendActionMessage (OverlayMessages::changeSettingsUseHighestQualityRendering);
    }
    else if (button == &checkDailyBox)
    {
        sendActionMessage (OverlayMessages::changeSettingsCheckForUpdate);
        repaint();
    }
    else if (button == &scale100Button || button == &scale125Button || button == &scale150Button)
    {
        // One message serves all three sizes; the 100 % case shows as isScale125On and
        // isScale150On both being false.
        sendActionMessage (OverlayMessages::changeSettingsScale);
    }
    else if (button == &checkNowButton)
    {
        // Set before the request goes out, so that a result arriving later replaces this text and
        // not the reverse.
        updateStatusText.setText ("Searching...", false);
        sendActionMessage (OverlayMessages::checkForUpdateNow);
    }
    else if (button == &forceOldStepBox)
    {
        setAaxFlag (forceOldStepBox, "AAX_stepped_force_old_behavior", "Old step mode is now %s. Please reload the affected session.");
    }
    else if (button == &forceLegacyIdBox)
    {
        // Pro Tools' list of installed plug-ins exists only where Pro Tools does: here
        // nothing is deleted.
        setAaxFlag (forceLegacyIdBox, "AAX_useLegacyPluginID",
                    "Legacy Plugin ID support is now %s. Please restart Pro Tools and reload the affected session.");
    }
    else
    {
        dispatchPageButton (button);
    }
}

// The help and about pages' links and the local data operations.
bool SettingsOverlay::dispatchPageButton (juce::Button* button)
{
    const std::pair<juce::Button*, juce::String> links[] = {
        { &manualButton, MakerPages::manual() },
        { &downloadButton, MakerPages::productPage() },
        { &websiteButton, MakerPages::productPage() },
        { &bugReportButton, MakerPages::bugReport() },
        { &facebookButton, MakerPages::facebook() },
        { &twitterButton, MakerPages::twitter() },
        { &tutorialButton, MakerPages::videoTutorial() },
        { &supportButton, MailtoLink::build (MakerPages::supportMailbox(),
                                             { { "subject", "Technical support for VMR Gravora REF" } }) },
    };

    for (const auto& [linked, address] : links)
        if (button == linked)
        {
            // The support entry is a mailto link and takes the same route as the web pages.
            desktop.openUrl (address);
            return true;
        }

    if (button == &importButton)
        importLocalDataPackage();
    else if (button == &exportButton)
        exportLocalDataPackage();
    else if (button == &trashButton)
        deleteLocalData();
    else if (button == &folderButton)
        showLocalDataFolder();
    else
        return false;

    return true;
}

void SettingsOverlay::setAaxFlag (juce::ToggleButton& box, const char* key, const juce::String& notice)
{
    // The button has already toggled when its click is reported, so this is the new state. Ticking
    // the old step box stores "1" under its key and the notice reads "Old step mode is now
    // active".
    const bool active = box.getToggleState();
    writeSetting ("on_load", key, active ? "1" : "0");
    desktop.showNotice ("Flag updated", notice.replace ("%s", active ? "active" : "inactive"));
}

//==============================================================================
// A drag is one change: its steps write nothing, its end stores the frame rate once
// (one settings-file write, one relayout of the open editors) and reports once. A
// change without a drag (typed, double-clicked, keys) is committed at once.

void SettingsOverlay::sliderDragStarted (juce::Slider* slider)
{
    draggedSlider = slider;
    // Cleared here so that a change from an earlier drag cannot make a mere press count as one.
    dragChangedValue = false;
}

void SettingsOverlay::sliderDragEnded (juce::Slider* slider)
{
    if (slider != draggedSlider)
        return;

    // Cleared before the commit, so a value change that follows is again treated as one without a
    // drag.
    draggedSlider = nullptr;
    if (dragChangedValue)
        commitSlider (*slider);
}

void SettingsOverlay::sliderValueChanged (juce::Slider* slider)
{
    // Any step sets the flag, even if the drag returns to its start: 60 to 75 and back to 60 still
    // commits 60.
    if (slider == draggedSlider)
        dragChangedValue = true;
    else if (slider == &frameRateSlider || slider == &sensitivitySlider)
        commitSlider (*slider);
}

void SettingsOverlay::commitSlider (juce::Slider& slider)
{
    if (&slider == &frameRateSlider)
    {
        // The cast drops the fraction, so 59.9 is stored as "59". The value is written before the
        // message announces it.
        writeSetting ("refreshRate", "fps", juce::String ((int) getFrameRateValue()));
        sendActionMessage (OverlayMessages::changeSettingsFramerate);
    }
    else if (&slider == &sensitivitySlider)
    {
        sendActionMessage (OverlayMessages::changeSettingsMouseSensitivity);
    }
}
