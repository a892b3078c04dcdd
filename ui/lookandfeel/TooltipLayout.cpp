/*
 * Wraps tip text into a layout and positions a tip of known size near the pointer.
 */
#include "ui/lookandfeel/TooltipLayout.h"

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

juce::Rectangle<int> placeTooltip (juce::Point<int> pointer, int offset, int width, int height,
                                   juce::Rectangle<int> parentArea)
{
    // Each axis picks its side independently. With offset 10, size 100 and end 500, at 390 gives
    // 400, as the tip just fits; at 391 flips to 281.
    const auto beside = [offset] (int at, int size, int end) { return at + offset + size <= end ? at + offset : at - offset - size; };
    return juce::Rectangle<int> (beside (pointer.x, width, parentArea.getRight()),
                                 beside (pointer.y, height, parentArea.getBottom()), width, height)
        .constrainedWithin (parentArea);
}

int tooltipOffset (float scale)
{
    // The cast truncates: scale 1 gives 10, scale 2 gives 21.
    return (int) (10.5f * scale);
}
