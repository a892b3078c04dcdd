/*
 * Funnels both setScale forms into one path that ignores an unchanged scale unless forced.
 */
#include "ui/foundations/ScalableComp.h"

void ScalableComp::setScale (float newScale)
{
    setScale (newScale, false);
}

void ScalableComp::setScale (float newScale, bool force)
{
    if (newScale == scale && ! force)
        return;

    scale = newScale;
    layoutDirty = true;
    resized();
}
