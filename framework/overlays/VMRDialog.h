#pragma once

#include "framework/overlays/WindowOverlay.h"

// The small modal window that shows one WindowOverlay above the editor: a title bar
// with only a close button, never in the dock or task bar, in front of the editor's
// window. It shows the overlay without owning it, and reports its close button to its
// listeners; Escape, in the window or in one of the overlay's text fields, counts as that
// button. It has a tooltip window of its own: the editor's shows tips only in the
// editor's window.
//
// It blocks input to its own editor alone. JUCE's modal state is one per process, and a
// host's instances of the plug-in share the process: JUCE's would leave the editors of
// all the other instances deaf to clicks while it is open.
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
    // it modal without taking the keyboard focus. editor: the component it belongs to,
    // whose top-level window it stays in front of and whose input it blocks; without one
    // it stays on top of all windows and blocks nothing else.
    VMRDialog (WindowOverlay& overlay, float scale, juce::Component* editor = nullptr);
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
    // Input reaches every component but those of an editor whose dialog is open, whichever
    // dialog is the modal one on top.
    bool canModalEventBeSentToComponent (const juce::Component* target) override;
    // A press on a blocked editor brings that editor's dialog to the front.
    void inputAttemptWhenModal() override;

    juce::TooltipWindow& getTooltipWindow() { return tooltipWindow; }

private:
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { closeButtonPressed(); }
    // The overlay's text fields, which take Escape for themselves.
    juce::Array<juce::Component::SafePointer<juce::TextEditor>> fields;

    // The open dialog whose editor holds target, or null. Message thread.
    static VMRDialog* blockerOf (const juce::Component& target);
    static juce::Array<VMRDialog*>& openDialogs();

    juce::Component::SafePointer<juce::Component> owner;
    juce::Array<Listener*> listeners;
    LookAndFeelOverlay lookAndFeel;
    juce::TooltipWindow tooltipWindow { this, 700 };
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VMRDialog)
};
