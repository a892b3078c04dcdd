#include "framework/overlays/VMRDialog.h"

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

VMRDialog::VMRDialog (WindowOverlay& overlay, float newScale)
    : juce::DocumentWindow (overlay.getTitle(), juce::Colour (0xffeeeeee), juce::DocumentWindow::closeButton, true)
{
    setLookAndFeel (&lookAndFeel);
    setResizable (false, false);
    setScale (newScale);
    overlay.setScale (newScale);
    setTitleBarTextCentred (false);
    setUsingNativeTitleBar (false);
    setContentNonOwned (&overlay, true);
    collectFields (overlay, fields);
    for (auto& field : fields)
        field->addListener (this);
    setResizable (false, false);
    setDropShadowEnabled (true);
    setOpaque (true);
    setAlwaysOnTop (true);
    centreWithSize (getWidth(), getHeight());
    setVisible (true);
    enterModalState (false, nullptr, false);
}

VMRDialog::~VMRDialog()
{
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
        i = juce::jmin (i, listeners.size() - 1);

        if (i < 0)
            return;

        listeners.getUnchecked (i)->dialogClosed (this);

        if (alive == nullptr)
            return;
    }
}
