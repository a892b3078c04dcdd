#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include "ui/lookandfeel/LookAndFeelBigLabel.h"
#include "ui/lookandfeel/LookAndFeelOverlay.h"
#include "ui/lookandfeel/LookAndFeelOverlayButton.h"
#include "ui/lookandfeel/LookAndFeelOverlaySymbol.h"

// The base of everything the framework shows above the editor's controls. An overlay
// never calls the editor: it reports a decision as one action message and then asks to
// be closed with a change message, both delivered asynchronously, the action first.
//
// The look-and-feels are declared before every child of a subclass, so the children
// let go of them first.
class AbstractOverlay : public juce::Component,
                        public juce::Button::Listener,
                        public juce::ChangeBroadcaster,
                        public juce::ActionBroadcaster
{
public:
    AbstractOverlay();

    void buttonClicked (juce::Button*) override {}

    // Stores a changed scale, lays the overlay out again and repaints it; an equal
    // scale does nothing.
    virtual void setScale (float newScale);
    float getScale() const { return scale; }

    // One line in a box over a white copy one pixel lower, ending in an ellipsis when
    // it does not fit. Black at a third when useColour is off.
    virtual void drawShadowedLabel (juce::Graphics& g, const juce::String& text, int x, int y, int width, int height,
                                    float fontHeight, bool bold, int justification, bool useColour, juce::Colour colour);
    // A paragraph wrapped at maxWidth and at its own line breaks, over a white copy one
    // pixel lower.
    virtual void drawShadowedText (juce::Graphics& g, const juce::String& text, int x, int baselineY, int maxWidth,
                                   juce::Colour colour);

    void mouseDown (const juce::MouseEvent&) override {}
    void paint (juce::Graphics&) override {}
    void resized() override {}

protected:
    // A length written at scale 1, scaled and truncated toward zero.
    int scaled (float length) const { return (int) (length * scale); }

    LookAndFeelOverlay overlayLookAndFeel;
    LookAndFeelOverlayButton buttonLookAndFeel;
    LookAndFeelBigLabel bigLabelLookAndFeel;
    LookAndFeelOverlaySymbol symbolLookAndFeel;
    float scale = 1.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AbstractOverlay)
};
