/*
 * Paints the button as a dark tab with only its top corners rounded, with no text and no change on
 * hover or press.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BackgroundButton : public juce::TextButton
{
public:
    void paintButton (juce::Graphics& g, bool, bool) override
    {
        const float w = (float) getWidth(), h = (float) getHeight();
        /* The corner grows with the width: 82 pixels give 5, 164 give 10. */
        const float corner = w / 82.0f * 5.0f;
        juce::Path tab;
        tab.addRoundedRectangle (0.0f, 0.0f, w, h, corner, corner, true, true, false, false);
        g.setColour (juce::Colour (0xff303030));
        g.fillPath (tab);
    }
};
