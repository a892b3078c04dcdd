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

bool ClickFocusKeeper::windowHasFocus() const
{
    auto* peer = editor.getPeer();
    return peer != nullptr && peer->isFocused();
}

void ClickFocusKeeper::mouseDown (const juce::MouseEvent& e)
{
    auto* field = dynamic_cast<juce::TextEditor*> (e.originalComponent);
    clickedField = restoredOnFocus != nullptr && field != nullptr && field->hasKeyboardFocus (false) ? field : nullptr;
}

// Told asynchronously: the field's own focus may be told before the hand-back or with it.
void ClickFocusKeeper::globalFocusChanged (juce::Component* focused)
{
    if (focused == nullptr)
    {
        if (! windowHasFocus())
            restoredOnFocus = lastFocused;

        return;
    }

    if (! editor.isParentOf (focused))
        return;

    lastFocused = focused;

    if (focused == clickedField)
        return;

    auto* field = clickedField.getComponent();
    const auto handedBack = field != nullptr && focused == restoredOnFocus;
    clickedField = nullptr;
    restoredOnFocus = nullptr;

    if (handedBack && field->isShowing() && field->getWantsKeyboardFocus())
        field->grabKeyboardFocus();
}
