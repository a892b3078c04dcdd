#include "ui/MeterBase.h"

void MeterBase::resized()
{
    ScalableView::resized();
    updateContentArea();
    refresh();
    repaint();
}
