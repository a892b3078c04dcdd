/*
 * Gives overlays their shared scaling and their two-pass text drawing. A new scale passes through
 * the subclass's own resized() and then a repaint.
 */
#include "framework/overlays/AbstractOverlay.h"

#include "ui/foundations/EmbeddedFonts.h"

AbstractOverlay::AbstractOverlay()
{
    // Painting goes to a cached image that is reused until repaint() is called, so any visible
    // change has to call it.
    setBufferedToImage (true);
}

void AbstractOverlay::setScale (float newScale)
{
    if (newScale == scale)
        return;

    // Must be set before resized(), because layouts read it through scaled().
    scale = newScale;
    resized();
    repaint();
}

void AbstractOverlay::drawShadowedLabel (juce::Graphics& g, const juce::String& text, int x, int y, int width,
                                         int height, float fontHeight, bool bold, int justification, bool useColour,
                                         juce::Colour colour)
{
    // fontHeight is used as given, so the caller applies the scale; drawShadowedText scales its
    // own 14.
    g.setFont (bold ? makeBoldFont (fontHeight) : makeRegularFont (fontHeight));
    g.setColour (juce::Colour (0x7fffffff));
    g.drawText (text, x, y + 1, width, height, juce::Justification (justification), true);
    g.setColour (useColour ? colour : juce::Colour (0x55000000));
    g.drawText (text, x, y, width, height, juce::Justification (justification), true);
}

void AbstractOverlay::drawShadowedText (juce::Graphics& g, const juce::String& text, int x, int baselineY,
                                        int maxWidth, juce::Colour colour)
{
    g.setFont (makeRegularFont (14.0f * scale));
    g.setColour (juce::Colour (0x99ffffff));
    g.drawMultiLineText (text, x, baselineY + 1, maxWidth, juce::Justification::left);
    g.setColour (colour);
    g.drawMultiLineText (text, x, baselineY, maxWidth, juce::Justification::left);
}
