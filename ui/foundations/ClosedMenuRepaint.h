#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Repaints what a pop-up menu covered in the process's other windows as it closes. The
// window system's expose of that area does not always arrive in time: the OpenGL thread's
// calls on the shared X connection can take the event into the queue, where JUCE's loop
// sees it only when the next event comes, and the closed menu's picture stays until then.
class ClosedMenuRepaint final : private juce::ComponentListener
{
public:
    // Message thread: watches a menu window from its preparation until it goes.
    static void watch (juce::Component& menuWindow);

private:
    explicit ClosedMenuRepaint (juce::Component& menuWindow);

    void componentVisibilityChanged (juce::Component& menuWindow) override;
    void componentBeingDeleted (juce::Component& menuWindow) override;
    static void repaintBeneath (const juce::Component& menuWindow);
};
