#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A combo box that is also operated like a slider: every 51 pixels of vertical drag step
// to the next item (down) or the previous one (up), the wheel over its label steps one
// item a notch, a click opens the list and alt-click selects the default item. Every
// selection it makes is announced asynchronously.
class ComboSlider : public juce::ComboBox
{
public:
    static constexpr int dragStep = 51;

    ComboSlider();

    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void alphaChanged() override;

    // The item that alt-click selects.
    int defaultItemIndex = 0;

private:
    // Selects the item at index when there is one.
    void selectIndex (int index);

    juce::Point<int> pressPosition;
    bool dragged = false;
    bool popupOpened = false;
    bool altReset = false;
};
