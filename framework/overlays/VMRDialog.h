#pragma once

#include "framework/overlays/WindowOverlay.h"

// The small modal window that shows one WindowOverlay above the editor: a title bar
// with only a close button, never in the dock or task bar, always on top. It shows the
// overlay without owning it, and reports its close button to its listeners; Escape, in
// the window or in one of the overlay's text fields, counts as that button. It has a
// tooltip window of its own: the editor's shows tips only in the editor's window.
class VMRDialog : public juce::DocumentWindow, private juce::TextEditor::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void dialogClosed (VMRDialog* dialog) = 0;
    };

    // Builds the window for overlay at scale, shows it centred on the screen and makes
    // it modal without taking the keyboard focus.
    VMRDialog (WindowOverlay& overlay, float scale);
    // Closes every open popup menu first, so none outlives the window's look-and-feel.
    ~VMRDialog() override;

    // The scale of the window, its look-and-feel and its title bar (int(30.5 x scale)
    // pixels high). The overlay's own scale is its owner's to set.
    void setScale (float newScale);
    float getScale() const { return scale; }

    // Adds a listener once; listeners are not owned.
    void addListener (Listener* listener);
    void removeListener (Listener* listener);

    // The drop shadow and the close button, never windowAppearsOnTaskbar.
    int getDesktopWindowStyleFlags() const override;
    // Tells the listeners, the last added first, until one of them deletes the window.
    void closeButtonPressed() override;
    bool keyPressed (const juce::KeyPress& key) override;

    juce::TooltipWindow& getTooltipWindow() { return tooltipWindow; }

private:
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { closeButtonPressed(); }
    // The overlay's text fields, which take Escape for themselves.
    juce::Array<juce::Component::SafePointer<juce::TextEditor>> fields;

    juce::Array<Listener*> listeners;
    LookAndFeelOverlay lookAndFeel;
    juce::TooltipWindow tooltipWindow { this, 700 };
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VMRDialog)
};
