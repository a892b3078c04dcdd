/*
 * Shows a fixed notice about full preset slots with a single button, which sends the close request
 * and no action message.
 */
#include "framework/overlays/CannotCreatePresetOverlay.h"

CannotCreatePresetOverlay::CannotCreatePresetOverlay (const juce::String& titleText)
    : WindowOverlay (titleText), okButton ("Ok")
{
    okButton.setLookAndFeel (&overlayLookAndFeel);
    okButton.addListener (this);
    addAndMakeVisible (okButton);
    setDesignSize (320.5f, 110.5f);
}

void CannotCreatePresetOverlay::paint (juce::Graphics& g)
{
    paintWindowFrame (g, title);
    drawShadowedText (g,
                      "All available preset slots are already in use. You'll have to delete at least one preset "
                      "before creating a new one.",
                      textX, textY + scaled (30.5f), paragraphWidth(), juce::Colours::black);
}

void CannotCreatePresetOverlay::resized()
{
    WindowOverlay::resized();
    // The look-and-feel keeps its own copy of the scale, so it is refreshed on each layout.
    overlayLookAndFeel.scale = scale;
    // The same truncated size is used for position and extent, so the gap to the right and bottom
    // edges is exactly margin: 80 by 22 at scale 1, 161 by 45 at scale 2.
    okButton.setBounds (getWidth() - margin - scaled (80.5f), getHeight() - margin - scaled (22.5f), scaled (80.5f),
                        scaled (22.5f));
}

void CannotCreatePresetOverlay::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
        sendChangeMessage();
}
