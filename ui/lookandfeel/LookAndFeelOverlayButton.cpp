/*
 * Sets a fixed palette once, at construction, then paints each caption on request by handing its
 * text, area and colour to the embossed-text helpers. Font sizes are multiplied by the scale on
 * every draw, so no sized font is kept here. Button and toggle captions take their colours from
 * literals in the drawing code, so changing the palette leaves them as they are.
 */
#include "ui/lookandfeel/LookAndFeelOverlayButton.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/EmbossedText.h"
#include "ui/lookandfeel/FrameworkColourList.h"

#include <juce_gui_extra/juce_gui_extra.h>

LookAndFeelOverlayButton::LookAndFeelOverlayButton()
{
    // Values are 0xAARRGGBB: 0x99808080 is mid grey at 60% opacity (153 of 255).
    FrameworkColourList::apply (*this, {
        { juce::ToggleButton::textColourId, 0xff000000 },
        { juce::TextEditor::backgroundColourId, 0xffffffff },
        { juce::TextEditor::highlightColourId, 0xff000000 },
        { juce::TextEditor::highlightedTextColourId, 0xffffffff },
        { juce::TextEditor::focusedOutlineColourId, 0xffffffff },
        { juce::Label::textColourId, 0xff000000 },
        { juce::PopupMenu::backgroundColourId, 0xff383838 },
        { juce::PopupMenu::textColourId, 0xffffffff },
        { juce::PopupMenu::headerTextColourId, 0x66ffffff },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x99222222 },
        { juce::ComboBox::outlineColourId, 0x99808080 },
        { juce::TextPropertyComponent::outlineColourId, 0x99808080 },
        { juce::ListBox::outlineColourId, 0x99808080 },
        { juce::Slider::textBoxHighlightColourId, 0xff000000 },
        { juce::Slider::textBoxOutlineColourId, 0x99808080 },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, 0xff000000 },
        { juce::CodeEditorComponent::highlightColourId, 0xff000000 },
    });
}

// Deliberately empty: without this override an inherited background would be painted behind the
// caption.
void LookAndFeelOverlayButton::drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) {}

void LookAndFeelOverlayButton::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    g.setFont (makeBoldFont (14.0f * scale));

    const int h = button.getHeight();
    const int yIndent = buttonTextIndent (h);
    // One pixel is left free on each side, so a button 100 wide gives its text 98.
    drawEmbossedText (g, button.getButtonText(), { 1, yIndent, button.getWidth() - 2, h - 2 * yIndent }, { 0, 1 },
                      juce::Colour (0xff111111), juce::Justification::centred, 2);
}

void LookAndFeelOverlayButton::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool)
{
    g.setFont (makeBoldFont (16.0f * scale));

    // No tick box is drawn, so the text colour alone shows the state, and an unticked toggle under
    // the mouse looks the same as a ticked one.
    const bool lit = button.getToggleState() || highlighted;
    drawEmbossedText (g, button.getButtonText(), button.getLocalBounds(), { 0, 1 },
                      juce::Colour (lit ? 0xff000000 : 0xff999999), juce::Justification::centredLeft, 10);
}

void LookAndFeelOverlayButton::drawLabel (juce::Graphics& g, juce::Label& label)
{
    drawEmbossedLabel (g, label, makeBoldFont (16.0f * scale), labelTextColour (label));
}
