/*
 * Listens to one menu window and, when it is hidden or deleted while visible, invalidates the part
 * of each other desktop window that lay beneath it.
 */
#include "ui/foundations/ClosedMenuRepaint.h"

void ClosedMenuRepaint::watch (juce::Component& menuWindow)
{
    // Owned by the menu window's lifetime: it deletes itself as the window goes.
    new ClosedMenuRepaint (menuWindow);
}

ClosedMenuRepaint::ClosedMenuRepaint (juce::Component& menuWindow)
{
    menuWindow.addComponentListener (this);
}

void ClosedMenuRepaint::componentVisibilityChanged (juce::Component& menuWindow)
{
    if (! menuWindow.isVisible())
        repaintBeneath (menuWindow);
}

void ClosedMenuRepaint::componentBeingDeleted (juce::Component& menuWindow)
{
    // A menu hidden earlier was already handled by componentVisibilityChanged; only one deleted
    // while still showing needs the repaint here.
    if (menuWindow.isVisible())
        repaintBeneath (menuWindow);
    menuWindow.removeComponentListener (this);
    delete this;
}

void ClosedMenuRepaint::repaintBeneath (const juce::Component& menuWindow)
{
    const auto covered = menuWindow.getScreenBounds();
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);
        if (window == &menuWindow || window == nullptr)
            continue;
        // A null source means screen coordinates, so the covered area is converted to this
        // window's own space and clipped to it.
        const auto area = window->getLocalArea (nullptr, covered).getIntersection (window->getLocalBounds());
        if (! area.isEmpty())
            window->repaint (area);
    }
}
