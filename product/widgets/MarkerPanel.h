#pragma once

#include "product/widgets/MarkerPanelListContent.h"

// The marker popup of the main page: column headers over a scrolling list of the markers.
// While shown it hears every mouse press in the plug-in's windows: a press outside the
// panel closes it, except in a strip just above it; a zone in that strip closes it too. A
// press on a row's number asks the listeners to jump to that marker.
class MarkerPanel : public ScalableComp, public juce::Button::Listener
{
public:
    MarkerPanel();
    ~MarkerPanel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    using ScalableComp::setScale;
    void setScale (float s) override;
    void buttonClicked (juce::Button*) override {}

    MarkerPanelListContent listContent;
    juce::Viewport viewport;
    juce::Label indexHeader;
    juce::Label startHeader;
    juce::Label endHeader;

private:
    // Listens for presses across the desktop while the panel is on screen: open, on a page
    // that shows, in a window. A desktop-wide listener keeps JUCE asking X for the
    // pointer's position ten times a second; out of sight the panel has nothing to close
    // or jump to.
    class PressListening : public juce::ComponentMovementWatcher
    {
    public:
        explicit PressListening (MarkerPanel& panel);
        ~PressListening() override;
        using juce::ComponentMovementWatcher::componentMovedOrResized;
        void componentMovedOrResized (bool, bool) override {}
        void componentPeerChanged() override { update(); }
        using juce::ComponentMovementWatcher::componentVisibilityChanged;
        void componentVisibilityChanged() override { update(); }

    private:
        void update();
        MarkerPanel& panel;
    };

    bool keepsOpenFor (juce::Point<int> screenPosition) const;
    int rowNumberAt (const juce::Component* component) const;

    PressListening pressListening { *this };
};
