/*
 * Stores a new scale and lays out at once through resized.
 */
#include "ui/foundations/ScalableButton.h"

void ScalableButton::setScale (float newScale)
{
    if (newScale == scale)
        return;

    scale = newScale;
    layoutDirty = true;
    resized();
}
