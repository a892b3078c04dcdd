/*
 * Fills in the shared confirmation dialog for reverting the default preset: the base class gets
 * the button caption and the message to send, and this class draws the question.
 */
#include "framework/overlays/RevertDefaultPresetOverlay.h"

#include "framework/overlays/OverlayMessages.h"

RevertDefaultPresetOverlay::RevertDefaultPresetOverlay (const juce::String& titleText)
    : ConfirmOverlay (titleText, "Yes, Delete", OverlayMessages::revertDefaultPreset, ButtonRow::narrow)
{
    setDesignSize (360.5f, 140.5f);
}

void RevertDefaultPresetOverlay::paintQuestion (juce::Graphics& g)
{
    drawShadowedText (g, "You are about to revert your default preset back to the factory setting, are you sure?",
                      textX, textY + scaled (30.5f), paragraphWidth(), juce::Colours::black);
}
