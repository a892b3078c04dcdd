/*
 * Runs a two-button question for subclasses, which supply the wording through paintQuestion while
 * the frame, layout and messages are handled here.
 */
#include "framework/overlays/ConfirmOverlay.h"

ConfirmOverlay::ConfirmOverlay (const juce::String& titleText, const juce::String& confirmCaption,
                                const juce::String& message, ButtonRow row)
    : WindowOverlay (titleText), confirmButton (confirmCaption), cancelButton ("Cancel"), actionMessage (message),
      buttonRow (row)
{
    // Both buttons report to this object, so buttonClicked tells them apart by address.
    for (auto* button : { &confirmButton, &cancelButton })
    {
        button->setLookAndFeel (&overlayLookAndFeel);
        button->addListener (this);
        addAndMakeVisible (button);
    }
}

void ConfirmOverlay::paint (juce::Graphics& g)
{
    paintWindowFrame (g, title);
    paintQuestion (g);
}

void ConfirmOverlay::resized()
{
    WindowOverlay::resized();
    overlayLookAndFeel.scale = scale;
    placeButtonPair (confirmButton, cancelButton, buttonRow);
}

void ConfirmOverlay::buttonClicked (juce::Button* button)
{
    // The action goes out before the close request below, so the decision is queued before the
    // overlay is asked to go.
    if (button == &confirmButton)
        sendActionMessage (actionMessage);

    if (button == &confirmButton || button == &cancelButton)
        sendChangeMessage();
}
