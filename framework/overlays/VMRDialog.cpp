/*
 * Ties a modal window to the editor it was opened from and narrows JUCE's process-wide modality to
 * that editor. The constructor enters the dialog in a shared list and goes modal; whether input
 * may reach a component is then answered by searching that list for a dialog whose owner contains
 * it. The close button and Escape both end in closeButtonPressed, which only notifies listeners,
 * so deleting the window is left to them.
 */
#include "framework/overlays/VMRDialog.h"

#include "platform/InFront.h"

namespace
{
void collectFields (juce::Component& parent, juce::Array<juce::Component::SafePointer<juce::TextEditor>>& fields)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* field = dynamic_cast<juce::TextEditor*> (child))
            fields.add (field);
        collectFields (*child, fields);
    }
}
} // namespace

juce::Array<VMRDialog*>& VMRDialog::openDialogs()
{
    static juce::Array<VMRDialog*> dialogs;
    return dialogs;
}

VMRDialog::VMRDialog (WindowOverlay& overlay, float newScale, juce::Component* editor)
    : juce::DocumentWindow (overlay.getTitle(), juce::Colour (0xffeeeeee), juce::DocumentWindow::closeButton, true),
      owner (editor)
{
    openDialogs().add (this);
    setLookAndFeel (&lookAndFeel);
    setResizable (false, false);
    setScale (newScale);
    overlay.setScale (newScale);
    setTitleBarTextCentred (false);
    setUsingNativeTitleBar (false);
    // The title bar height and the overlay's scale are set by now, because the window sizes itself
    // to the content here.
    setContentNonOwned (&overlay, true);
    collectFields (overlay, fields);
    for (auto& field : fields)
        field->addListener (this);
    setResizable (false, false);
    setDropShadowEnabled (true);
    setOpaque (true);
    platform::InFront::keepInFront (*this, editor);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
    enterModalState (false, nullptr, false);
}

VMRDialog::~VMRDialog()
{
    // Unlisted first, so blockerOf cannot return a dialog that is being destroyed.
    openDialogs().removeFirstMatchingValue (this);
    for (auto& field : fields)
        if (field != nullptr)
            field->removeListener (this);
    juce::PopupMenu::dismissAllActiveMenus();
    clearContentComponent();
    setLookAndFeel (nullptr);
}

void VMRDialog::setScale (float newScale)
{
    scale = newScale;
    lookAndFeel.scale = newScale;
    setTitleBarHeight ((int) (30.5f * newScale));
}

void VMRDialog::addListener (Listener* listener)
{
    listeners.addIfNotAlreadyThere (listener);
}

void VMRDialog::removeListener (Listener* listener)
{
    listeners.removeFirstMatchingValue (listener);
}

int VMRDialog::getDesktopWindowStyleFlags() const
{
    return juce::DocumentWindow::getDesktopWindowStyleFlags() & ~juce::ComponentPeer::windowAppearsOnTaskbar;
}

bool VMRDialog::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey)
        return juce::DocumentWindow::keyPressed (key);
    closeButtonPressed();
    return true;
}

void VMRDialog::closeButtonPressed()
{
    juce::Component::SafePointer<VMRDialog> alive (this);

    for (int i = listeners.size(); --i >= 0;)
    {
        // A callback may remove listeners: if the one at index 2 leaves a single entry, the next
        // index 1 is pulled back to 0, and an emptied list gives -1.
        i = juce::jmin (i, listeners.size() - 1);

        if (i < 0)
            return;

        listeners.getUnchecked (i)->dialogClosed (this);

        // The list is a member of the window, so it must not be touched once a listener has
        // deleted it.
        if (alive == nullptr)
            return;
    }
}

bool VMRDialog::canModalEventBeSentToComponent (const juce::Component* target)
{
    return target == nullptr || blockerOf (*target) == nullptr;
}

void VMRDialog::inputAttemptWhenModal()
{
    // The modal dialog on top may belong to another editor, so the one to raise is looked up from
    // the component under the mouse.
    auto* pressed = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    if (auto* blocker = pressed != nullptr ? blockerOf (*pressed) : nullptr)
        blocker->toFront (false);
}

VMRDialog* VMRDialog::blockerOf (const juce::Component& target)
{
    // A deleted editor leaves a null owner and blocks nothing; the dialog's own controls are not
    // children of the editor, so they stay usable.
    for (auto* dialog : openDialogs())
        if (auto* editor = dialog->owner.getComponent())
            if (editor == &target || editor->isParentOf (&target))
                return dialog;
    return nullptr;
}
