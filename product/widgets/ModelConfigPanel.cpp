/*
 * Draws a popup frame with an icon, a title and a close button, and handles its closing. A click
 * on that button hides the panel and switches off the toggle of the button in ownerButton, if one
 * is set.
 */
#include "product/widgets/ModelConfigPanel.h"

#include "product/widgets/PopupFrame.h"
#include "ui/foundations/Palettes.h"

ModelConfigPanel::ModelConfigPanel()
{
    titleLabel.setLookAndFeel (&largeLabelLookAndFeel);
    iconLabel.setLookAndFeel (&symbolLookAndFeel);
    closeButton.setLookAndFeel (&symbolLookAndFeel);
    titleLabel.setColour (juce::Label::textColourId, MainPalette[6]);
    iconLabel.setColour (juce::Label::textColourId, MainPalette[6]);
    closeButton.setButtonText (juce::String::charToString ((juce::juce_wchar) 0xf04d));
    closeButton.addListener (this);
    addAndMakeVisible (iconLabel);
    addAndMakeVisible (titleLabel);
    // Added last, so it lies above the title, whose bounds run on underneath it, and receives the
    // clicks there.
    addAndMakeVisible (closeButton);
}

ModelConfigPanel::~ModelConfigPanel()
{
    closeButton.removeListener (this);
}

void ModelConfigPanel::paint (juce::Graphics& g)
{
    paintPopupFrame (g, getWidth(), getHeight(), scale);
}

void ModelConfigPanel::resized()
{
    ScalableComp::resized();
    const auto r = [this] (float n) { return scaledLength (n, scale); };
    const int w = getWidth();
    iconLabel.setBounds (r (15), r (12), r (30), r (20));
    titleLabel.setBounds (r (38), r (12), w - r (40), r (20));
    // Placed from the right edge: 40 in and 32 wide, which leaves a gap of 8.
    closeButton.setBounds (w - r (40), r (9), r (32), r (34));
}

void ModelConfigPanel::setScale (float s)
{
    // The look-and-feels take the scale before the base class handles it.
    largeLabelLookAndFeel.scale = s;
    symbolLookAndFeel.scale = s;
    ScalableComp::setScale (s);
}

void ModelConfigPanel::buttonClicked (juce::Button* button)
{
    if (button != &closeButton)
        return;
    setVisible (false);
    // The owner's button is changed without notification, so its listeners do not react to the
    // closing as to a click.
    if (ownerButton != nullptr)
        ownerButton->setToggleState (false, juce::dontSendNotification);
}
