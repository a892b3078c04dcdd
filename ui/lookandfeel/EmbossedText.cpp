/*
 * Paints captions as two passes of the same fitted text, and prepares a label's colour, font and
 * area for those passes.
 */
#include "ui/lookandfeel/EmbossedText.h"

int buttonTextIndent (int height)
{
    // A height of 10 gives 3, while 20 would give 6 and is held at 4.
    return juce::jmin (4, juce::roundToInt (0.3f * (float) height));
}

void drawEmbossedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                       juce::Point<int> highlightOffset, juce::Colour colour,
                       juce::Justification justification, int maximumLines, float minimumHorizontalScale)
{
    // The white copy goes first so that the coloured text covers it where they overlap. Both
    // passes share the same fitting arguments and area size, so lines break alike in both.
    g.setColour (juce::Colours::white);
    g.drawFittedText (text, area + highlightOffset, justification, maximumLines, minimumHorizontalScale);
    g.setColour (colour);
    g.drawFittedText (text, area, justification, maximumLines, minimumHorizontalScale);
}

juce::Colour labelTextColour (juce::Label& label)
{
    const auto colour = label.findColour (juce::Label::textColourId);
    // The factor multiplies the alpha the colour already has, so a half-transparent colour drops
    // to a quarter.
    return label.isEnabled() ? colour : colour.withMultipliedAlpha (0.5f);
}

void drawEmbossedLabel (juce::Graphics& g, juce::Label& label, const juce::Font& font, juce::Colour textColour)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // The background is already filled here, but the text is left out so that it does not show
    // behind the open editor.
    if (label.isBeingEdited())
    {
        if (label.isEnabled())
            g.setColour (label.findColour (juce::Label::outlineColourId));
        return;
    }

    auto border = label.getBorderSize();
    juce::Rectangle<int> area (border.getLeft(), border.getTop(), label.getWidth(), label.getHeight());
    g.setFont (font);
    drawEmbossedText (g, label.getText(), area, { 0, 1 }, textColour, label.getJustificationType(), 1, 1.0f);
}
