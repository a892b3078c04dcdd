/*
 * Asks for confirmation before a preset is deleted, leaving the buttons and messages to
 * ConfirmOverlay.
 */
#include "framework/overlays/DeleteUserPresetOverlay.h"

#include "framework/overlays/OverlayMessages.h"

DeleteUserPresetOverlay::DeleteUserPresetOverlay (const juce::String& titleText)
    : ConfirmOverlay (titleText, "Yes, Delete", OverlayMessages::deleteUserPreset, ButtonRow::narrow)
{
    setDesignSize (320.5f, 110.5f);
}

juce::String DeleteUserPresetOverlay::question() const
{
    // Built from presetName at each paint; as the overlay is cached as an image, a name changed
    // after painting needs a repaint().
    return "You are about to delete \"" + presetName + "\", are you sure?";
}

void DeleteUserPresetOverlay::paintQuestion (juce::Graphics& g)
{
    // The baseline stays 30 pixels below the text top at every scale.
    drawShadowedText (g, question(), textX, textY + 30, paragraphWidth(), juce::Colours::black);
}
