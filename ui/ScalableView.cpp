/*
 * Derives the content rectangle from the component's current size less its four insets.
 */
#include "ui/ScalableView.h"

void ScalableView::updateContentArea()
{
    contentArea = { insetLeft, insetTop,
                    (float) getWidth() - insetLeft - insetRight,
                    (float) getHeight() - insetTop - insetBottom };
}
