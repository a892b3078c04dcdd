/*
 * Takes over the short colour table of LfTextEditor, turns its text black and paints the field as
 * a plain white rectangle.
 */
#include "ui/lookandfeel/LfBubbleTextEditor.h"

#include "ui/foundations/EmbeddedFonts.h"
#include "ui/lookandfeel/LfTextEditor.h"

LfBubbleTextEditor::LfBubbleTextEditor()
{
    for (const auto& pair : LfTextEditor::shortColourTable())
        setColour (pair.colourId, juce::Colour (pair.argb));

    // These two ids are also in the table, as 0xff111111, so they have to be set after the loop or
    // it would overwrite the black.
    setColour (juce::TextEditor::textColourId, juce::Colours::black);
    setColour (juce::Label::textColourId, juce::Colours::black);
}

void LfBubbleTextEditor::fillTextEditorBackground (juce::Graphics& g, int width, int height, juce::TextEditor&)
{
    // The fill is fixed, so setting TextEditor::backgroundColourId does not change it.
    g.setColour (juce::Colours::white);
    g.fillRect (0, 0, width, height);
}

void LfBubbleTextEditor::drawTextEditorOutline (juce::Graphics&, int, int, juce::TextEditor&) {}

void LfBubbleTextEditor::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // Black is passed whether or not the label is enabled.
    drawFramedLabel (g, label, false, juce::Colours::black, label.getMinimumHorizontalScale());
}

juce::Font LfBubbleTextEditor::getLabelFont (juce::Label&) { return makeRegularFont (15.0f * scale); }
