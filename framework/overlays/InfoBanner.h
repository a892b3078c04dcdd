#pragma once

#include "framework/overlays/AbstractOverlay.h"

// A one-line coloured strip over the editor's toolbar. It asks to be closed after its
// time-out (0: never), by its close cross, or by a click when it has no link; a click
// on a banner with a link sends the link as action message and the banner stays. A
// click within 34 pixels of the right edge belongs to the close cross.
class InfoBanner : public AbstractOverlay, public juce::Timer
{
public:
    InfoBanner (juce::Colour colour, const juce::String& text, const juce::String& link, int timeoutMilliseconds);

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    // The base behaviour, then the close cross takes the scale in every case.
    void setScale (float newScale) override;
    // Stops the timer and asks to be closed, once.
    void timerCallback() override;

    // The width the text may take, and the height of its type: 15.5 at the scale, or as
    // much smaller (down to 12) as the text needs to fit that width.
    int textWidth() const;
    float textHeight() const;

    // The banner colour moved two thirds of the way toward white, alpha kept.
    static juce::Colour backgroundFor (juce::Colour colour);

    LookAndFeelOverlaySymbol closeLookAndFeel;
    juce::ToggleButton closeButton;
    juce::Colour colour;
    juce::String link;
    juce::String text;
};
