#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testsupport
{
// A 300 x 200 window on the desktop with a tooltip window inside it, as an editor has.
struct TooltipHost
{
    explicit TooltipHost (juce::LookAndFeel& lf)
    {
        window.setBounds (50, 50, 300, 200);
        window.addToDesktop (0);
        window.setVisible (true);
        tips.setLookAndFeel (&lf);
    }

    ~TooltipHost() { tips.setLookAndFeel (nullptr); }

    // Shows text as JUCE does for the mouse at local (window coordinates) and returns the
    // tip's bounds in the window. The tip is placed at once; the tooltip window's timer
    // would hide it again, since the real mouse is elsewhere.
    juce::Rectangle<int> show (juce::Point<int> local, const juce::String& text)
    {
        tips.displayTip (window.localPointToGlobal (local), text);
        return tips.getBounds();
    }

    juce::Component window;
    juce::TooltipWindow tips { &window, 100 };
};
} // namespace testsupport
