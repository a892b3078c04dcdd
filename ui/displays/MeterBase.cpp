/*
 * Recomputes the content area on resize before refreshing and repainting.
 */
#include "ui/displays/MeterBase.h"

void MeterBase::resized()
{
    ScalableView::resized();
    updateContentArea();
    refresh();
    repaint();
}
