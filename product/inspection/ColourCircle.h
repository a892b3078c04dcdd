/*
 * Draws a filled ellipse across its bounds, transparent until a colour is set, and repaints only
 * when that colour changes.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ColourCircle : public juce::Component
{
public:
    void setColour (juce::Colour c)
    {
        if (c == colour)
            return;
        colour = c;
        repaint();
    }

    void paint (juce::Graphics& g) override
    {
        g.setColour (colour);
        g.fillEllipse (getLocalBounds().toFloat());
    }

    juce::Colour colour { 0x00000000 };
};
