/*
 * Builds the wrapped text of a tooltip and fits its window into the parent area.
 */
#include "ui/TooltipLayout.h"

juce::TextLayout makeTooltipLayout (const juce::String& text, const juce::Font& font, juce::Colour colour, float maxWidth)
{
    juce::AttributedString s;
    s.setJustification (juce::Justification::centred);
    s.setWordWrap (juce::AttributedString::byWord);
    s.setLineSpacing (0.0f);
    s.append (text, font, colour);

    juce::TextLayout layout;
    layout.createLayoutWithBalancedLineLengths (s, maxWidth);
    return layout;
}

juce::Rectangle<int> placeTooltip (juce::Point<int> position, int width, int height, juce::Rectangle<int> parentArea)
{
    // Only the position shifts, unless the tip is larger than parentArea: then it is also cut to
    // that size.
    return juce::Rectangle<int> (position.x, position.y, width, height).constrainedWithin (parentArea);
}
