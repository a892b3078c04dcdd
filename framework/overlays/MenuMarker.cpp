/*
 * Fills the component's bounds with a disc, then draws the glyph over it at full height.
 */
#include "framework/overlays/MenuMarker.h"

#include "ui/foundations/FontAwesome.h"

void MenuMarker::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xff0084f2));
    g.fillEllipse (bounds);
    g.setColour (juce::Colours::white);
    drawFontAwesomeGlyph (g, 0xf12a, bounds.getHeight(), bounds);
}
