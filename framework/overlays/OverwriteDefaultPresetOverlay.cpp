/*
 * Configures ConfirmOverlay with the caption, the action message and the design size for
 * overwriting the default preset, and paints the question. The text's offset is scaled, so it
 * follows the UI scale.
 */
#include "framework/overlays/OverwriteDefaultPresetOverlay.h"

#include "framework/overlays/OverlayMessages.h"

OverwriteDefaultPresetOverlay::OverwriteDefaultPresetOverlay (const juce::String& titleText)
    : ConfirmOverlay (titleText, "Yes, overwrite", OverlayMessages::overwriteDefaultPreset, ButtonRow::wide)
{
    setDesignSize (330.5f, 140.5f);
}

void OverwriteDefaultPresetOverlay::paintQuestion (juce::Graphics& g)
{
    drawShadowedText (g,
                      "You are about to overwrite the default preset. Are you sure?\n"
                      "(the default present can be reset to factory any time).",
                      textX, textY + scaled (30.5f), paragraphWidth(), juce::Colours::black);
}
