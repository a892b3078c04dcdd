#include "framework/editor/ClickFocusKeeper.h"

ClickFocusKeeper::ClickFocusKeeper (juce::Component& editorToWatch)
    : editor (editorToWatch)
{
    editor.addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);
}

ClickFocusKeeper::~ClickFocusKeeper()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    editor.removeMouseListener (this);
}

bool ClickFocusKeeper::holds (const juce::Component* component) const
{
    return component == &editor || editor.isParentOf (component);
}

// Told after the click's own focus change.
void ClickFocusKeeper::mouseDown (const juce::MouseEvent&)
{
    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    clickFocused = holds (focused) ? focused : nullptr;
}

// Told asynchronously, so the hand-back may come with the click's own change. A field that
// the clicked value box opens inside itself keeps the focus; any other move elsewhere in the
// editor is taken back once, so that a later one (the Tab key) stands.
void ClickFocusKeeper::globalFocusChanged (juce::Component* focused)
{
    auto* clicked = clickFocused.getComponent();

    if (clicked == nullptr || focused == clicked || ! holds (focused))
        return;

    if (clicked != &editor && clicked->isParentOf (focused))
        return;

    clickFocused = nullptr;

    if (clicked->isShowing() && clicked->getWantsKeyboardFocus())
        clicked->grabKeyboardFocus();
}
