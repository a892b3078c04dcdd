#include "ui/controls/ComboSlider.h"

ComboSlider::ComboSlider() : juce::ComboBox (juce::String())
{
    setRepaintsOnMouseActivity (false);
    setPaintingIsUnclipped (true);
    setBufferedToImage (false);
}

// Unclipped, a box is painted whenever its parent paints anywhere, and a dimmed one
// through a transparency layer as large as the parent's whole dirty area: only an
// opaque box skips the clip.
void ComboSlider::alphaChanged()
{
    setPaintingIsUnclipped (getAlpha() >= 1.0f);
    juce::ComboBox::alphaChanged();
}

void ComboSlider::selectIndex (int index)
{
    if (juce::isPositiveAndBelow (index, getNumItems()))
        setSelectedItemIndex (index, juce::sendNotificationAsync);
}

void ComboSlider::mouseDown (const juce::MouseEvent& e)
{
    // JUCE delivers mouse events to disabled components too; a disabled box keeps its item.
    if (e.mods.isAltDown() && isEnabled())
    {
        selectIndex (defaultItemIndex);
        altReset = true;
    }

    popupOpened = false;
    dragged = false;
    pressPosition = e.getEventRelativeTo (this).getPosition();
}

void ComboSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;

    const auto position = e.getEventRelativeTo (this).getPosition();
    const auto dy = position.y - pressPosition.y;
    const auto index = getSelectedItemIndex();

    if (dy >= dragStep && index < getNumItems() - 1)
        selectIndex (index + 1);
    else if (dy <= -dragStep && index > 0)
        selectIndex (index - 1);
    else
        return;

    pressPosition = position;
    dragged = true;
}

void ComboSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! (dragged || popupOpened || altReset))
    {
        // The box's own press handling opens the list.
        juce::ComboBox::mouseDown (e);
        popupOpened = true;
    }
    else
    {
        popupOpened = false;
    }

    altReset = false;
}

void ComboSlider::mouseExit (const juce::MouseEvent&)
{
    if (! hasKeyboardFocus (true))
        popupOpened = false;
}

void ComboSlider::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Only the copy that the label passes up acts: the label covers the box, and the
    // events that reach it directly arrive here a second time as its mouse listener.
    if (! isEnabled() || wheel.deltaY == 0.0f || wheel.isSmooth || e.originalComponent == e.eventComponent)
        return;

    const auto up = (wheel.deltaY > 0.0f) != wheel.isReversed;
    const auto index = getSelectedItemIndex();

    if (up && index > 0)
        selectIndex (index - 1);
    else if (! up && index < getNumItems() - 1)
        selectIndex (index + 1);
}
