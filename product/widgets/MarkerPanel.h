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
    void visibilityChanged() override;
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
    bool keepsOpenFor (juce::Point<int> screenPosition) const;
    int rowNumberAt (const juce::Component* component) const;
};
