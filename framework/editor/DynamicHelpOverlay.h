#pragma once

#include "framework/editor/DynamicHelpTip.h"
#include "framework/editor/HelpTables.h"
#include "framework/overlays/AbstractOverlay.h"

// The help mode's cover over the whole editor. It draws nothing and lets every click
// through; ten times a second it looks where the mouse is, and when the mouse rests on
// a registered region it shows that region's tip beside it.
class DynamicHelpOverlay : public AbstractOverlay, private juce::Timer
{
public:
    // What one look at the mouse sees.
    struct MouseState
    {
        bool windowFocused = true;
        juce::Point<int> position; // overlay coordinates
        int clickCount = 0, wheelCount = 0;
        bool buttonDown = false;
    };

    // tables: the help texts; the override file's error, if any, is reported by the owner.
    explicit DynamicHelpOverlay (std::unique_ptr<HelpTables> tables);
    ~DynamicHelpOverlay() override;

    // Puts the tip window on the desktop and starts looking at the mouse.
    void start();

    void addHelpRegion (juce::Rectangle<int> area, const juce::String& helpKey, int placement);
    void clearHelpRegions() { regions.clear(); }
    const juce::Array<HelpRegion>& getRegions() const { return regions; }

    void setScale (float newScale) override;
    void resized() override;
    void paint (juce::Graphics&) override {}
    void mouseMove (const juce::MouseEvent&) override {}
    void mouseExit (const juce::MouseEvent&) override {}
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}

    // One step of the hover tracking with what the mouse does now.
    void track (const MouseState& mouse);
    // Builds the tip of the hovered region and shows it.
    void showTipForRegion();

    bool isTipShowing() const { return tip.isVisible(); }
    int getHovered() const { return hovered; }
    int getShown() const { return shown; }

    DynamicHelpTip tip;

private:
    std::unique_ptr<HelpTables> tables;
    juce::Array<HelpRegion> regions;
    juce::Point<int> lastMouse;
    int lastClickCount = 0, lastWheelCount = 0;
    int hovered = -1, shown = -1, dwell = 5, hiddenTicks = 0;

    void timerCallback() override;
    void hideTip();
    void placeTipWindow();
    int regionAt (juce::Point<int> position) const;
};
