#pragma once

#include "framework/editor/HelpRegion.h"
#include "ui/lookandfeel/LfBubbleTextEditor.h"

// The speech bubble of the help mode: a window of its own (so it may reach beyond the
// plug-in window) with a bold title and the word-wrapped description, its pointer aimed
// at the region it explains. It never takes the focus or a click.
class DynamicHelpTip : public juce::Component
{
public:
    DynamicHelpTip();
    ~DynamicHelpTip() override;

    void paint (juce::Graphics& g) override;
    void resized() override {}

    // The bubble's bounds in the owner's coordinates, beside the area by the placement
    // and kept on screen; also places the text box and stores the screen shift.
    juce::Rectangle<int> layoutTip();
    // The margin around the bubble inside the window (room for the pointer).
    int windowMargin() const { return (int) (scale * 14.5f); }

    LfBubbleTextEditor lookAndFeel;
    juce::TextEditor textBox;
    juce::String title;
    int placement = HelpRegion::automatic;
    juce::Rectangle<int> area;
    int maximumWidth = 300;
    juce::Component* owner = nullptr;
    float scale = 1.0f;
    juce::Point<int> screenShift;

private:
    int r (float v) const { return (int) std::floor (v * scale + 0.5f); }
    juce::Rectangle<int> placeBeside (int side, int width, int height) const;
    int automaticPlacement() const;
    juce::Rectangle<int> fitOnScreen (juce::Rectangle<int> bounds, int width, int height);
};
